// The main window's life cycle, buttons, keys and login entries: each hands
// the state to the routine that decides, then draws what it decided.
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/DatabaseFolderCheck.h"
#include "common/files/PathOptions.h"
#include "common/system/SystemNames.h"
#include "common/text/Wording.h"
#include "dbadmin/DatabaseRepair.h"
#include "edi/partner/ShippingInstructionExport.h"
#include "editors/entry/HeaderFormulas.h"
#include "mainwindow/FirstActivation.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/MainShutdown.h"
#include "mainwindow/MainWindowCreate.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "refdata/CompanyProfile.h"
#include "session/UserSession.h"
#include "session/workfiles/DataFileCommands.h"
#include "session/workfiles/DataFileLabels.h"
#include "session/workfiles/DefaultWork.h"
#include "session/workfiles/MasterForms.h"
#include "session/workfiles/RecentFiles.h"
#include "session/workfiles/WorkFileHooks.h"
#include "shell/about/ui/FormSplash.h"
#include "shell/about/ui/ProductPictures.h"
#include "shell/startup/UserTempSettings.h"
#include "shell/update/ServiceChannel.h"
#include "shell/upgrade/StartupUpgrade.h"
#include "shell/users/ui/LoginFrm.h"

namespace vyr {

namespace {

// The splash shown while a login loads the default work.
constexpr int kWorkSplashHeight = 240;

// Turns a Qt key event into the toolkit-free form that DecideMainKey works on. Modifiers are kept
// as separate flags beside the key: Ctrl+C becomes Letter with Char 'C' and Ctrl set, not a code
// of its own.
MainKey ToMainKey(const QKeyEvent& event) {
  MainKey key;
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  key.Shift = modifiers.testFlag(Qt::ShiftModifier);
  key.Ctrl = modifiers.testFlag(Qt::ControlModifier);
  key.Alt = modifiers.testFlag(Qt::AltModifier);
  const int code = event.key();
  // Qt gives the same code for a letter with or without Shift, so Char is always upper case and
  // Shift has to be read from its flag. The codes run without gaps from A to Z: Key_C minus Key_A
  // is 2, and 'A' plus 2 is 'C'.
  if (code >= Qt::Key_A && code <= Qt::Key_Z) {
    key.Code = MainKey::Letter;
    key.Char = static_cast<char>('A' + (code - Qt::Key_A));
    return key;
  }
  // Only keys named here can be told apart by DecideMainKey. A new key needs a value in MainKey
  // and a case in this switch, or it arrives as Other.
  switch (code) {
    case Qt::Key_F2: key.Code = MainKey::F2; break;
    case Qt::Key_F3: key.Code = MainKey::F3; break;
    case Qt::Key_F5: key.Code = MainKey::F5; break;
    case Qt::Key_F6: key.Code = MainKey::F6; break;
    case Qt::Key_F12: key.Code = MainKey::F12; break;
    case Qt::Key_Left: key.Code = MainKey::Left; break;
    case Qt::Key_Right: key.Code = MainKey::Right; break;
    case Qt::Key_Up: key.Code = MainKey::Up; break;
    case Qt::Key_Down: key.Code = MainKey::Down; break;
    // The main Return key and the Enter key of the number pad are two codes in Qt but count as one
    // key here.
    case Qt::Key_Return:
    case Qt::Key_Enter: key.Code = MainKey::Enter; break;
    // Digits, F8 and the remaining keys end up here, still with their modifier flags set.
    default: key.Code = MainKey::Other; break;
  }
  return key;
}

}  // namespace

// The frame around routines that change the state: it runs the routine, lets the window follow a
// change of the open data file, draws, and closes if asked to. Calls can nest, because several
// form handlers call Run themselves while a key press already runs them inside one. The inner call
// then draws and checks for closing first, and the outer one does both again.
void TVYRFrm::Run(const std::function<void(MainWindowState&)>& routine) {
  // Must be a copy. The routine may give Global another path, and a reference would then show the
  // new path on both sides of the comparison.
  const std::string openBefore = Global.OpenDataPath;
  routine(state_);
  FollowOpenDataFile(state_, openBefore);
  DrawState();
  // Comes last so that the routine and the drawing are finished before the window starts to close.
  // The request can still fail: closeEvent ignores it when SaveChangedDataFilesBeforeClosing
  // returns false.
  if (state_.CloseRequested) close();
}

// Called before the login dialog is opened. Handles events until the window system reports the
// window as exposed, but for no longer than 2000 ms, then paints it at once.
void TVYRFrm::WaitUntilDrawn() {
  // The first start shows the window maximised; the window manager maps it
  // a moment later. A dialog opened before that is centred over a window of
  // the wrong size and stands over an empty frame.
  constexpr int kMapWaitMs = 2000;
  // Null as long as the widget has no native window. Such a window, like an invisible one, would
  // never become exposed, so there is nothing to wait for.
  QWindow* window = windowHandle();
  if (!isVisible() || window == nullptr) return;
  QElapsedTimer waited;
  waited.start();
  // Events have to be handled inside the loop, since the news that the window is exposed arrives
  // as one of them. The time limit ends the wait where that news never comes; the dialog is then
  // opened all the same.
  while (!window->isExposed() && waited.elapsed() < kMapWaitMs)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  // Takes in what came along with the exposure, such as a new size, before the direct repaint
  // below draws the frame.
  QCoreApplication::processEvents();
  repaint();
}

// Fills hooks_, through which routines without access to widgets reach this window. FormCreate,
// FormActivate, closeEvent and the command methods pass hooks_ on, so it has to be filled before
// they run. Many of the callbacks capture this and may only be called while the window exists.
void TVYRFrm::InstallHooks() {
  // Files opened or made in the file manager, also from the editors, join
  // the recent files at once.
  InstallHook(&WorkFileHooks::RecentFileOpened, [this](const std::string& path) {
    // Changes the list in the state and then draws only the recent file entries, without a full
    // Run. The path is filed under the IEType in force at the moment of the call.
    AddRecentFile(state_, Global.IEType, path);
    DrawRecentFiles();
  });
  // Returns true after a successful login and false when the dialog is left in another way. It
  // draws for itself because it is called in the middle of a routine, before the DrawState at the
  // end of Run.
  hooks_.LoginDialog = [this] {
    // Behind the dialog the window shows the Start menu only, as the
    // session routine has just set it.
    DrawState();
    WaitUntilDrawn();
    TLoginFrm form(this);
    // LoginDone is looked at before exec(), so a form that has already logged in while being
    // constructed is never shown.
    return form.LoginDone || form.exec() == QDialog::Accepted;
  };
  // One hook for both directions: true puts up a new splash, false takes the present one away.
  hooks_.WorkSplash = [this](bool show) {
    // Done in both cases, so two calls with true in a row replace the splash instead of stacking a
    // second one on it.
    workSplash_.reset();
    if (!show) return;
    workSplash_ = std::make_unique<TFormSplash>(this);
    workSplash_->resize(workSplash_->width(), kWorkSplashHeight);
    QPalette palette = workSplash_->palette();
    palette.setColor(QPalette::Window, PlatformColour(Global.MainBackColor));
    workSplash_->setPalette(palette);
    LoadPictureInto(workSplash_->ImageBox(), Global.ProgramPath + "Image/MKLoad.BMP");
    workSplash_->show();
    // show() only asks for the window to be painted. The loading that follows keeps the event loop
    // busy, so without this call the splash could stay empty.
    QApplication::processEvents();
  };
  hooks_.ApplyMainColours = [this] { ApplyMainColours(); };
  // Closing lets go of a request to the service host still under way.
  hooks_.StopServiceChannel = [this] {
    // The timer goes first so that it cannot fire again once the channel has been stopped. Either
    // object may be missing, hence the checks.
    if (MailTimer) MailTimer->stop();
    if (serviceChannel_) serviceChannel_->Stop();
  };
  hooks_.RepairPasswordTable = [] {
    // Override cursors form a stack, so this call and the restore below have to stay a pair.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    vyr::RepairPasswordTable(MainRepairPlace());
    QApplication::restoreOverrideCursor();
  };
  hooks_.RunEntryFormulars = [](const std::string& mode, const std::string& folder) {
    RunEntryFormulars(nullptr, mode, "", false, folder);
  };
  hooks_.ProcessMessages = [] { QApplication::processEvents(); };
  hooks_.Export95a = [] { ExportSI95AHeadless(); };
  // Gives the closing routine the values of the file manager to work with. No value at all means
  // that there is no file manager, which is different from one whose settings are empty.
  hooks_.FileManagerValues = []() -> std::optional<FileManagerCloseValues> {
    if (!Global.FileManager) return std::nullopt;
    FileManagerCloseValues values;
    values.DefaultFilter = Global.Settings.Text("FileMgrDefaultFilter");
    values.MAWBNoHAWBNo = Global.Settings.Text("DefaultMAWBNoHAWBNo");
    values.GlobalSortFName = Global.Settings.Text("GlobalSortFName");
    // The sort direction as a number: 0 when descending, 128 otherwise.
    values.QueryOrder = Global.FileMgrSortDescending ? 0 : 128;
    return values;
  };
  // Runs a main button's handler by its letter from inside another routine. It goes through
  // RunOrExplain and not through the member RunMainCommand, which would open a further Run.
  hooks_.RunCommand = [this](char letter) {
    const int index = MainLetterIndex(letter);
    // A negative index means that the letter belongs to no button and the call does nothing. The
    // test must come before the cast, which would turn -1 into a huge index.
    if (index >= 0) RunOrExplain(vyr::MainButtons()[static_cast<std::size_t>(index)].Handler);
  };
}

namespace {

using StateHandler = void (*)(MainWindowState&);
using FormHandler = void (TVYRFrm::*)();

// The handlers that exist in this build, by the names the command routines
// use. The dispatcher and the keys run them inside a routine of their own,
// so they change the state without drawing it.
const std::map<std::string, StateHandler>& StateHandlers() {
  // Keys are matched exactly, so they must be spelled as the command routines spell them.
  // RunHandler asks this map before FormHandlers, so a name present in both would run from here.
  // The lambdas capture nothing and so convert to the plain function pointers the map holds.
  static const std::map<std::string, StateHandler> handlers = {
      {"MenuLoadTableClick", [](MainWindowState& state) { vyr::MenuLoadTableClick(state); }},
      {"MenuLoadDataClick", [](MainWindowState& state) { vyr::MenuLoadDataClick(state); }},
      {"MenuEditBodyClick", [](MainWindowState& state) { vyr::MenuEditBodyClick(state); }},
      {"MenuEditEntryClick", [](MainWindowState& state) { vyr::MenuEditEntryClick(state); }},
      {"MenuEditClick", [](MainWindowState& state) { vyr::MenuEditClick(state); }},
      {"MenuImportClick", [](MainWindowState& state) { vyr::MenuImportClick(state); }},
      {"MenuExportClick", [](MainWindowState& state) { vyr::MenuExportClick(state); }},
  };
  return handlers;
}

}  // namespace

// The handlers that need the window itself, for example as parent of a dialog. Some call Run on
// their own, as MenuSetEnviromentClick does, so they may draw before the caller's Run does. A row
// added here is all HasHandler and RunHandler need to know a new command.
const std::map<std::string, void (TVYRFrm::*)()>& TVYRFrm::FormHandlers() {
  static const std::map<std::string, FormHandler> handlers = {
      {"MenuSetDefaultClick", &TVYRFrm::MenuSetDefaultClick},
      {"ReduceMapClick", &TVYRFrm::ReduceMapClick},
      {"MenuSetEnviromentClick", &TVYRFrm::MenuSetEnviromentClick},
      {"MenuSetRateClick", &TVYRFrm::MenuSetRateClick},
      {"MenuSetParameterClick", &TVYRFrm::MenuSetParameterClick},
      {"MenuExitClick", &TVYRFrm::MenuExitClick},
      {"eTradeSenderClick", &TVYRFrm::eTradeSenderClick},
      {"eTradeReaderClick", &TVYRFrm::eTradeReaderClick},
      {"eTradeViewerClick", &TVYRFrm::eTradeViewerClick},
      {"MenuSetCCCodeClick", &TVYRFrm::MenuSetCCCodeClick},
      {"MenuCompanyClick", &TVYRFrm::MenuCompanyClick},
      {"MenuLogicalCheck1Click", &TVYRFrm::MenuLogicalCheck1Click},
      {"MenuEDIClick", &TVYRFrm::MenuEDIClick},
      {"MenuPrintClick", &TVYRFrm::MenuPrintClick},
      {"MenuDataClick", &TVYRFrm::MenuDataClick},
      {"MenuImportDataClick", &TVYRFrm::MenuImportDataClick},
      {"MenuExportDataClick", &TVYRFrm::MenuExportDataClick},
      {"ExportToDatabaseClick", &TVYRFrm::ExportToDatabaseClick},
      {"PDF2TextClick", &TVYRFrm::PDF2TextClick},
      {"NewPDF2TextClick", &TVYRFrm::NewPDF2TextClick},
      {"WordFrameData2TextClick", &TVYRFrm::WordFrameData2TextClick},
      {"MenuLockFileClick", &TVYRFrm::MenuLockFileClick},
      {"MenuLockEDIClick", &TVYRFrm::MenuLockEDIClick},
      {"MenuMSNoteClick", &TVYRFrm::MenuMSNoteClick},
      {"ExportVYRTextClick", &TVYRFrm::ExportVYRTextClick},
      {"ExportVYRXMLClick", &TVYRFrm::ExportVYRXMLClick},
      {"N1717MenuItemClick", &TVYRFrm::N1717MenuItemClick},
      {"GetIPAddressMenuItemClick", &TVYRFrm::GetIPAddressMenuItemClick},
      {"GetStdTimeClick", &TVYRFrm::GetStdTimeClick},
      {"MenuNewCodeClick", &TVYRFrm::MenuNewCodeClick},
      {"MenuCalculatorClick", &TVYRFrm::MenuCalculatorClick},
      {"MenuLunarCalendarClick", &TVYRFrm::MenuLunarCalendarClick},
      {"MenuQty2NetWeightClick", &TVYRFrm::MenuQty2NetWeightClick},
      {"MenuSayTotalUnitsClick", &TVYRFrm::MenuSayTotalUnitsClick},
      {"MenuComplexTableClick", &TVYRFrm::MenuComplexTableClick},
      {"MenuCCCRatioClick", &TVYRFrm::MenuCCCRatioClick},
      {"MenuAppUnitClick", &TVYRFrm::MenuAppUnitClick},
      {"MenuLoginSNoClick", &TVYRFrm::MenuLoginSNoClick},
      {"MenuGenTableClick", &TVYRFrm::MenuGenTableClick},
      {"ImportMasterFormClick", &TVYRFrm::ImportMasterFormClick},
      {"ExportMasterFormClick", &TVYRFrm::ExportMasterFormClick},
      {"Report5204MenuItemClick", &TVYRFrm::Report5204MenuItemClick},
      {"Report5110MenuItemClick", &TVYRFrm::Report5110MenuItemClick},
      {"MenuResetDefaultValueClick", &TVYRFrm::MenuResetDefaultValueClick},
      {"GenReportSpecMenuItemClick", &TVYRFrm::GenReportSpecMenuItemClick},
      {"MenuBreakDownClick", &TVYRFrm::MenuBreakDownClick},
      {"Open2ndFileClick", &TVYRFrm::Open2ndFileClick},
      {"ImportSubFormClick", &TVYRFrm::ImportSubFormClick},
      {"ExportSubFormClick", &TVYRFrm::ExportSubFormClick},
      {"BMP2TIFClick", &TVYRFrm::BMP2TIFClick},
      {"MergePDFMenuItemClick", &TVYRFrm::MergePDFMenuItemClick},
      {"CTCOLMenuItemClick", &TVYRFrm::CTCOLMenuItemClick},
      {"CTSODMenuItemClick", &TVYRFrm::CTSODMenuItemClick},
      {"MenuRestoreClick", &TVYRFrm::MenuRestoreClick},
      {"MenuDBRepairClick", &TVYRFrm::MenuDBRepairClick},
      {"MenuExchangeDataClick", &TVYRFrm::MenuExchangeDataClick},
      {"MenuSearchHAWBClick", &TVYRFrm::MenuSearchHAWBClick},
      {"ImportBrevanMeunItemClick", &TVYRFrm::ImportBrevanMeunItemClick},
      {"Plen5203DataItemMenuClick", &TVYRFrm::Plen5203DataItemMenuClick},
      {"ExcelItemMenuClick", &TVYRFrm::ExcelItemMenuClick},
      {"MemuDBase2DBDClick", &TVYRFrm::MemuDBase2DBDClick},
      {"TransferCustomerClick", &TVYRFrm::TransferCustomerClick},
      {"ExportHarnelSOClick", &TVYRFrm::ExportHarnelSOClick},
      {"SOBookingConfirmationClick", &TVYRFrm::SOBookingConfirmationClick},
      {"ConvertTablesToGBClick", &TVYRFrm::ConvertTablesToGBClick},
      {"MenuDatabaseClick", &TVYRFrm::MenuDatabaseClick},
      {"Export95aMenuItemClick", &TVYRFrm::Export95aMenuItemClick},
      {"ExportEDI304MenuItemClick", &TVYRFrm::ExportEDI304MenuItemClick},
      {"QuenmarSOItemMenuClick", &TVYRFrm::QuenmarSOItemMenuClick},
      {"VelkorSOItemMenuClick", &TVYRFrm::VelkorSOItemMenuClick},
  };
  return handlers;
}

// Asks without running anything. GreyedButtonText uses the answer to tell a command that exists
// but is greyed from one that has no handler.
bool TVYRFrm::HasHandler(const std::string& handler) {
  return StateHandlers().count(handler) > 0 || FormHandlers().count(handler) > 0;
}

// Runs the handler of that name and returns true, or returns false with nothing done when neither
// map has it. True says that the handler was called, not that it succeeded. Call it inside a Run,
// since handlers from the first map change the state without drawing.
bool TVYRFrm::RunHandler(const std::string& handler) {
  if (const auto found = StateHandlers().find(handler); found != StateHandlers().end()) {
    found->second(state_);
    return true;
  }
  if (const auto found = FormHandlers().find(handler); found != FormHandlers().end()) {
    (this->*found->second)();
    return true;
  }
  return false;
}

// The menu entry of a handler is its name without "Click"; its caption
// without the hot key and the shortcut names the command in a message.
std::string TVYRFrm::HandlerCaption(const std::string& handler) const {
  std::string entry = handler;
  // "MenuBackupClick" has 15 characters, so the last five are compared from position 10 and
  // "MenuBackup" remains. The size test keeps the subtraction from wrapping below zero for short
  // names and leaves a bare "Click" as it is.
  if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, "Click") == 0) entry.resize(entry.size() - 5);
  const auto found = builtCaptions_.find(entry);
  // A handler without a menu entry of that name gives an empty caption, which RunOrExplain passes
  // on as it is.
  if (found == builtCaptions_.end()) return {};
  // In a Qt menu text the shortcut follows the caption after a tab. Without a tab the whole text
  // is kept.
  QString caption = found->second.section('\t', 0, 0);
  // Takes out a bracketed hot key with or without blanks, as in "(&H)" or "( &P )". This has to
  // happen before the next line: with the "&" gone first, the pattern would no longer match and "(
  // P )" would stay in the message.
  caption.remove(QRegularExpression(QStringLiteral("\\(\\s*&.\\s*\\)")));
  caption.remove('&');
  // Trimming removes the blank that stood before the bracket. The message wording is put together
  // in Big5, while the caption is held as Unicode.
  return Utf8ToBig5(caption.trimmed().toStdString());
}

// Text for a button that cannot be used at present. The name is the part of the button's label
// before the first "<", or the whole label if there is none. button.Index must be a valid position
// in MainButtons().
std::string TVYRFrm::GreyedButtonText(const MainButtonWidget& button) {
  const std::string name = Utf8ToBig5(button.Button->text().section('<', 0, 0).trimmed().toStdString());
  return CommandUnavailableText(name, HasHandler(vyr::MainButtons()[button.Index].Handler));
}

// Makes sure that choosing a command without a handler is answered with a message instead of with
// silence. The false stands for "no handler", the same meaning HasHandler's result has in
// GreyedButtonText.
void TVYRFrm::RunOrExplain(const std::string& handler) {
  if (RunHandler(handler)) return;
  ShowMessageBox(CommandUnavailableText(HandlerCaption(handler), false), mtInformation, mbOK);
}

// Wraps the free function of the same name in a Run. The vyr:: prefix is needed, as the plain name
// would find this member again. Code that is already inside a Run, such as MainBtnClick, calls the
// free function directly.
void TVYRFrm::RunMainCommand(int index, char letter) {
  Run([this, index, letter](MainWindowState& state) { vyr::RunMainCommand(state, index, letter, hooks_); });
}

namespace {

// The database folder of the local mode; on a server the database path is
// the alias's name and no folder of that name belongs in the working folder.
void CreateLocalDatabaseFolder() {
  if (Global.DatabaseMode != 2) return;
  std::error_code error;
  // Creates missing parent folders too, and a folder that already exists is no error. This form
  // reports through the error code instead of throwing, so a failure does not stop the start here;
  // FormCreate calls CheckLocalDatabaseFolder later and shows its warning.
  std::filesystem::create_directories(ToFsPath(Global.DatabasePath), error);
}

}  // namespace

// Prepares folders and alias, runs the creation routine, and repeats folder and alias with the
// settings then in force. Returns false when the creation routine gave up; the company values and
// the second round are skipped in that case.
bool TVYRFrm::FormCreate() {
  std::error_code error;
  std::filesystem::create_directories(ToFsPath(Global.WindowsPath), error);
  CreateLocalDatabaseFolder();
  std::filesystem::create_directories(ToFsPath(UserDataFilesFolder()), error);
  // The main alias must name the database folder before the database mode
  // is read from it; the settings may move the folder, so it is set again.
  EnsureMainAlias(Global.DatabasePath);
  const bool created = RunMainWindowCreate(state_, hooks_, std::cin);
  // Stands before the test, so the window shows the state the routine left even when creation was
  // refused.
  DrawState();
  if (!created) return false;
  LoadOwnCompanyValues(Global.VANID);
  CreateLocalDatabaseFolder();
  EnsureMainAlias(Global.DatabasePath);
  // An empty text means that there is nothing to report. A warning is only shown; the start goes
  // on and the method still returns true.
  if (const std::string warning = CheckLocalDatabaseFolder(); !warning.empty())
    ShowMessageBox(warning, mtWarning, mbOK);
  return true;
}

// The first activation runs once; later activations (coming back from
// another program or a dialog) run nothing.
void TVYRFrm::FormActivate() {
  // Both steps share one Run, so the closing draw shows their joint result. The login dialog hook
  // draws for itself in between if it is called.
  Run([this](MainWindowState& state) {
    RunMainWindowShow(state);
    RunFirstActivation(state, hooks_);
  });
}

// The first close cleans up; a second close request ends at once.
void TVYRFrm::closeEvent(QCloseEvent* event) {
  // The files are saved before anything is taken down, so when this returns false the window stays
  // open with its state untouched. Once closing has started the files are not asked about again.
  if (!state_.ClosingStarted && !SaveChangedDataFilesBeforeClosing()) {
    event->ignore();
    return;
  }
  // Gets hooks_ because cleaning up needs the window's help, for example to stop the timer and the
  // service channel.
  CloseMainWindow(state_, hooks_);
  event->accept();
}

// Works in three stages: translate the key, let DecideMainKey choose an action from the key and
// the highlighted button, then carry it out here, where widgets and loaded files can be checked.
// What is not consumed goes on to the base class.
void TVYRFrm::keyPressEvent(QKeyEvent* event) {
  const MainKey key = ToMainKey(*event);
  // The name in the state wins, and its first character is the button's letter. Only when it is
  // empty does the last main command count, which also keeps [0] away from an empty name.
  const int highlighted = state_.CurrentButtonName.empty() ? Global.CurrentMainCommand
                                                           : MainLetterIndex(state_.CurrentButtonName[0]);
  MainKeyAction action = DecideMainKey(key, highlighted);
  // A letter passes over a greyed button: it is not there to choose.
  if (key.Code == MainKey::Letter && !action.HighlightButton.empty()) {
    const int target = MainLetterIndex(action.HighlightButton[0]);
    // buttons_ is indexed by MainLetterIndex, so it must keep the order of the letters. For a
    // greyed target the highlight stays where it is, and the key still counts as used so that
    // nothing else reacts to it.
    if (target >= 0 && !buttons_[static_cast<std::size_t>(target)].Button->isEnabled()) {
      action.HighlightButton.clear();
      action.Consumed = true;
    }
  }
  bool consumed = action.Consumed;
  // Covers keys that start the highlighted button. With an index outside the buttons the pointer
  // stays null, and the command routine is left to decide what to do.
  if (action.RunHighlighted) {
    const MainButtonWidget* button = highlighted >= 0 && highlighted < kMainCommandCount
                                         ? &buttons_[static_cast<std::size_t>(highlighted)]
                                         : nullptr;
    if (button && !button->Button->isEnabled()) {
      ShowMessageBox(GreyedButtonText(*button), mtInformation, mbOK);
    } else {
      // -1 and 0 name neither a button nor a letter; the routine is to take the highlighted one.
      RunMainCommand(-1, 0);
    }
    consumed = true;
  } else if (!action.Handler.empty() && !action.Refused) {
    // F5 and F6 run only with their file loaded; otherwise the warning
    // shows and the key goes on.
    const bool ready = (!action.NeedsMasterForm || RequireMasterForm(true)) &&
                       (!action.NeedsDataFile || RequireDataFile(true));
    // The two checks above are joined by &&, so with no master form loaded the data file is not
    // even asked for and at most one warning appears. An action that needs neither is ready at
    // once.
    if (ready) {
      Run([this, &action](MainWindowState&) { RunOrExplain(action.Handler); });
      consumed = true;
    } else {
      consumed = false;
      // No Run took place on this path, so the drawing has to be done here.
      DrawState();
    }
  }
  // Separate from the branches above, since a key may move the highlight as well as, or instead
  // of, running something. Run finishes before it returns, so capturing action by reference is
  // fine.
  if (!action.HighlightButton.empty())
    Run([&action](MainWindowState& state) { HighlightMainButton(state, action.HighlightButton); });
  if (consumed)
    event->accept();
  else
    QMainWindow::keyPressEvent(event);
}

// Runs the button that was clicked by highlighting it first and then asking for the highlighted
// command, the same way the keyboard does.
void TVYRFrm::MainBtnClick(const MainButtonWidget& button) {
  Run([this, &button](MainWindowState& state) {
    MoveButtonHighlight(state, button.Name);
    // The command may open dialogs and handle events while it runs. With hovering off,
    // MenuBtnMouseMove ignores mouse movement, so the highlight does not wander to another button
    // meanwhile.
    state.ButtonHoverOn = false;
    vyr::RunMainCommand(state, -1, 0, hooks_);
    // Set once more because the command may itself have moved the highlight. Hovering comes back
    // only after that.
    MoveButtonHighlight(state, button.Name);
    state.ButtonHoverOn = true;
  });
}

// Mouse moves arrive in quick succession and Run redraws the whole state, so it is called only
// when the highlight really changes. A greyed button does not take the highlight, just as it is
// passed over when its letter is typed.
void TVYRFrm::MenuBtnMouseMove(const MainButtonWidget& button) {
  if (!button.Button->isEnabled() || !state_.ButtonHoverOn || state_.CurrentButtonName == button.Name) return;
  Run([&button](MainWindowState& state) { MoveButtonHighlight(state, button.Name); });
}

// Hands on hooks_, so the routine can bring up the login dialog and the splash. The prefix picks
// the free function instead of this member.
void TVYRFrm::LoginStartClick() {
  Run([this](MainWindowState& state) { vyr::LoginStartClick(state, hooks_); });
}

void TVYRFrm::MenuLoginClick() {
  Run([this](MainWindowState& state) { vyr::MenuLoginClick(state, hooks_); });
}

// Unlike the two login entries, logging out works on the state alone and gets no hooks.
void TVYRFrm::MenuLogoutClick() {
  Run([](MainWindowState& state) { vyr::MenuLogoutClick(state); });
}

// Goes through closeEvent like any other way of closing, so changed data files are dealt with
// first and the window may stay open.
void TVYRFrm::MenuExitClick() { close(); }

}  // namespace vyr
