// The program's main window: the lettered main buttons, the file band with
// the loaded master form and data file, the logos and the main menu. The
// start-up, session, command and data-file routines decide what it shows in
// MainWindowState; the window draws that state after every call.
#pragma once

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "mainwindow/ui/MainButtonGrid.h"
#include "session/MainWindowHooks.h"
#include "session/MainWindowState.h"
#include "shell/update/ServiceChannel.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPixmap;
class QTimer;

namespace vyr {

class TFormSplash;

class TVYRFrm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TVYRFrm(QWidget* parent = nullptr);
  ~TVYRFrm() override;

  // The creation steps (settings, folders, command line, switches); run once
  // by the program start after the single-instance guard let it go on.
  // False when the program cannot start.
  bool FormCreate();

  MainWindowState& State() { return state_; }
  // The forms and program steps the start-up and command routines call;
  // tests replace the program steps.
  MainWindowHooks& Hooks() { return hooks_; }
  // Brings every widget in line with State().
  void DrawState();
  // Waits (a moment at most) until the window is mapped and paints it whole.
  void WaitUntilDrawn();

  // The menu entry, submenu or top-level menu of that name; null when none.
  QAction* MenuEntry(const std::string& name) const;
  const MainButtonWidgets& Buttons() const { return buttons_; }

  // Paints the window in the screen colours of the settings.
  void ApplyMainColours();
  // Places the button grid in the middle of the background.
  void FormResize();
  void HideManifestMenu();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPanels();
  void BuildMenu();
  void ConnectMenu();
  void Connect(const char* name, void (TVYRFrm::*handler)());
  // Runs a core routine on the state and draws the result.
  void Run(const std::function<void(MainWindowState&)>& routine);

  void DrawEntries();
  void DrawButtons();
  void DrawHighlight();
  void DrawRecentFiles();
  void DrawFileBand();

  // The preconditions of most commands, with their warnings when asked.
  bool RequireMasterForm(bool warn);
  bool RequireDataFile(bool warn);
  void FormActivate();
  void MainBtnClick(const MainButtonWidget& button);
  void MenuBtnMouseMove(const MainButtonWidget& button);
  void MorvekImageClick();
  void ImportExportLabelClick();

  // Entries of the menu.
  void LoginStartClick();
  void MenuLoginClick();
  void MenuLogoutClick();
  void MenuExitClick();
  void MenuImportClick();
  void MenuExportClick();
  void MenuLoadTableClick();
  void MenuLoadDataClick();
  void MenuEditBodyClick();
  void MenuEditEntryClick();
  void MenuEditClick();
  void MenuSaveDataClick();
  void MenuSaveAsClick();
  void MenuCloseFileClick();
  void RecentFileClick(int tag);
  void MenuBackupClick();
  void MenuSetParameterClick();
  // F2: the exchange-rate tables; a currency picked goes into the data file.
  void MenuSetRateClick();
  void MenuSetEnviromentClick();
  void MenuSetDefaultClick();
  void ReduceMapClick();
  void MenuSetColorClick();
  void FromMKUpgradeMenuItemClick();
  void MenuMSManagerClick();
  void MenuChangePSWClick();
  void MenuHelpClick();
  void MenuAboutClick();
  void eTradeSenderClick();
  void eTradeReaderClick();
  void eTradeViewerClick();
  void MenuSetCCCodeClick();
  void MenuCompanyClick();
  void MenuLogicalCheck1Click();
  void MenuEDIClick();
  void MenuPrintClick();
  // C: the data-file maintenance on the loaded data file.
  void MenuDataClick();
  void MenuImportDataClick();
  void MenuExportDataClick();
  void ExportToDatabaseClick();
  void SetTansferMapClick();
  void PDF2TextClick();
  void NewPDF2TextClick();
  void WordFrameData2TextClick();
  // The locks, exports, writing pad, calculator, calendar and the service
  // host's commands; the channel's timer.
  void MenuLockFileClick();
  void MenuLockEDIClick();
  void MenuMSNoteClick();
  void ExportVYRTextClick();
  void ExportVYRXMLClick();
  void N1717MenuItemClick();
  void GetIPAddressMenuItemClick();
  void GetStdTimeClick();
  void MenuNewCodeClick();
  void MenuCalculatorClick();
  void MenuLunarCalendarClick();
  void ConnectServiceEntries();
  void MailTimerTimer();
  void MenuQty2NetWeightClick();
  void MenuSayTotalUnitsClick();
  void MenuComplexTableClick();
  void MenuCCCRatioClick();
  void MenuAppUnitClick();
  void MenuLoginSNoClick();
  void MenuGenTableClick();
  void MenuDatabaseClick();
  void ImportMasterFormClick();
  void ExportMasterFormClick();
  void Report5204MenuItemClick();
  void Report5110MenuItemClick();
  void MenuResetDefaultValueClick();
  void GenReportSpecMenuItemClick();
  void MenuBreakDownClick();
  void Open2ndFileClick();
  void ImportSubFormClick();
  void ExportSubFormClick();
  void BMP2TIFClick();
  void MergePDFMenuItemClick();
  void CTCOLMenuItemClick();
  void CTSODMenuItemClick();
  void MenuRestoreClick();
  void MenuDBRepairClick();
  void MenuExchangeDataClick();
  void MenuSearchHAWBClick();
  void ImportBrevanMeunItemClick();
  void Plen5203DataItemMenuClick();
  void ExcelItemMenuClick();
  void MemuDBase2DBDClick();
  void TransferCustomerClick();
  void ExportHarnelSOClick();
  void SOBookingConfirmationClick();
  void ConvertTablesToGBClick();
  void Export95aMenuItemClick();
  void ExportEDI304MenuItemClick();
  void QuenmarSOItemMenuClick();
  void VelkorSOItemMenuClick();

  void InstallHooks();
  // Runs a menu handler named by the command routines ("MenuLoadDataClick");
  // false when this build has no such handler.
  bool RunHandler(const std::string& handler);
  // Runs the handler, or tells the user that its tool is not built yet.
  void RunOrExplain(const std::string& handler);
  static bool HasHandler(const std::string& handler);
  // What a greyed button says when Enter chooses it, and in its hint: its
  // command is not built, or the user lacks the right to it.
  static std::string GreyedButtonText(const MainButtonWidget& button);
  static const std::map<std::string, void (TVYRFrm::*)()>& FormHandlers();
  std::string HandlerCaption(const std::string& handler) const;
  void RunMainCommand(int index, char letter);
  // Opens the editors at a finding's place: the header entry, else the item.
  void FollowReportedPlace(int entryNo, int itemNo, const std::string& fieldRef,
                           const std::string& messageKind);

  MainWindowState state_;
  MainWindowHooks hooks_;
  std::unique_ptr<TFormSplash> workSplash_;
  bool activationQueued_ = false;

  QFrame* BackgroupPanel = nullptr;
  QFrame* TopPanel = nullptr;
  QFrame* MainPanel = nullptr;
  QFrame* MainBottomPanel = nullptr;
  QFrame* BottomPanel = nullptr;
  QFrame* LogoPanel = nullptr;
  QFrame* BelongToPanel = nullptr;
  QLabel* TableTitleLabel = nullptr;
  QLabel* TableNameLabel = nullptr;
  QLabel* DataTitleLabel = nullptr;
  QLabel* DataNameLabel = nullptr;
  QLabel* ImportExportLabel = nullptr;
  QLabel* MorvekImage = nullptr;
  QLabel* VYREDIImage = nullptr;
  QLabel* VYREDI2Image = nullptr;
  QLabel* QWXImage = nullptr;
  MainButtonWidgets buttons_;
  std::map<std::string, QAction*> entries_;
  // Entries and buttons that have an action in this build; the others stay
  // disabled whatever the rights allow.
  std::map<std::string, bool> working_;
  std::map<std::string, QString> builtCaptions_;
  std::unique_ptr<ServiceChannel> serviceChannel_;
  QTimer* MailTimer = nullptr;
  bool channelLoggedIn_ = false;
};

}  // namespace vyr
