// The single-window sender window "關港貿單一窗口簽審訊息傳送視窗": one radio
// button per message kind of the open data file, the account to send with,
// the logic check, the send and the result list of the last run.
#pragma once

#include <QDialog>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "edi/singlewindow/sender/SendFlow.h"
#include "edi/singlewindow/sender/SenderEntry.h"
#include "platform/report/ReportDocument.h"

class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QKeyEvent;
class QMenu;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace vyr {

class UiPort;

// While it lives, progress reported through the port goes into the label;
// the port behind it gets back in place and the label is cleared at its end.
class ProgressIntoLabel {
 public:
  explicit ProgressIntoLabel(QLabel* label);
  ~ProgressIntoLabel();
  ProgressIntoLabel(const ProgressIntoLabel&) = delete;
  ProgressIntoLabel& operator=(const ProgressIntoLabel&) = delete;

 private:
  std::shared_ptr<UiPort> behind_;
  QLabel* label_;
};

class TDXSenderFrm : public QDialog {
  Q_OBJECT

 public:
  // mode: how it was opened (3 from the main window); hasData: an open data
  // file stands behind the window.
  TDXSenderFrm(QWidget* owner, int mode, bool hasData);

  void LogicalCheckBtnClick();
  void SenderBtnClick();
  // The Mirtan items: the check or send on the broker's (1) or the
  // customer's (2) policy data.
  void RunKOVA(int dataMode, bool send);
  // A double-click on a result line (index) of a window opened to jump back:
  // closes it with the place or data file the line's finding names.
  void ErrorMemoDblClick(int line);
  // The result list in place of the kinds and the buttons (true), or back.
  void ShowErrorPanel(bool show);
  // Empties the result list and brings the kinds back.
  void CloseBtnClick();
  void LocalMenuClick();
  void RemoteMenuClick();
  // The result list printed, or saved with its path on top.
  ReportDocument PrintDocument() const;
  void PrintBtnClick();
  void SaveBtnClick();
  // The single-window replies (also Ctrl+F8); a data file chosen there
  // closes the window for its opener to open.
  void ReadMsgBtnClick();
  // The settings items of a supervisor: the single-window accounts, the
  // VAN settings with the accounts and send button read again, the field map.
  void SetXMLEDISiteMenuItemClick();
  void SetTVUVSiteMenuItemClick();
  void SetFieldMenuItemClick();
  // A caller that hands one data file over names it above the accounts.
  void ShowFileNameLabel(const std::string& caption);

  // What the opener reads back after the window closed with result.
  DXSenderOutcome Outcome(int result) const;

  // The checked, usable radio button; empty when none.
  std::string CheckedButton() const;
  const std::vector<std::string>& ResultLines() const { return lines_; }
  int Mode() const { return mode_; }
  // A data file and the place in it the user asked to go to from the
  // results (0: none), read back by the opener.
  std::string ReturnedFile;
  int EntryTarget = 0;
  int ItemTarget = 0;
  std::string GotoTarget;
  std::string GotoMessage;  // the kind of the finding's message (JumpMode)
  std::string JumpBodyType;

 private:
  // Remembers the checked kind and the sum switch when they changed; the run
  // itself refuses when no kind is checked.
  void RememberChoice();
  DXSendRequest NewRequest() const;
  void ShowResults();
  // Fills and shows the account box for the checked kind.
  void FollowAccountBox();
  // The Dorvel proposal's account box and the label of the partner kinds.
  void SeaCargoRBtnClick();
  // Reads the partner accounts again into their box (at set-up and after
  // the VAN settings).
  void ShowPartnerAccountBox();
  void ShowCaption();
  void BuildMenus(QVBoxLayout* layout);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The settings items and the buttons of the result list.
  void AddSettingItems(QMenu* settings);
  void AddResultButtons(QHBoxLayout* row);

  int mode_;
  bool hasData_;
  int defaultKind_ = 0;
  bool nx401_ = false;
  int jumpResult_ = 0;  // 6 go to the finding's place, 1 open the data file it names
  std::vector<std::string> accountEntries_;
  std::vector<std::string> vanAccounts_;
  int accountBoxTag_ = 0;  // 1 the VAN accounts, 2 the single-window accounts
  QAction* localMenu_;
  QAction* remoteMenu_;
  std::string rememberedAccount_;
  std::map<std::string, QRadioButton*> buttons_;
  QComboBox* userIDCBox_;
  QComboBox* seaCargoUserCBox_ = nullptr;
  QLabel* policyLabel_ = nullptr;
  std::vector<VanAccountLine> partnerAccounts_;
  QCheckBox* pureSumCBox_;
  QPushButton* logicalCheckBtn_;
  QPushButton* senderBtn_;
  QPushButton* exitBtn_;
  QPushButton* readMsgBtn_ = nullptr;
  QLabel* fileNameLabel_ = nullptr;
  QWidget* MainPanel;
  QWidget* ErrorPanel;
  QLabel* RecordLabel;
  QPlainTextEdit* errorMemo_;
  std::vector<std::string> lines_;
};

// Installs the window as the sender the editors open.
void InstallDXSenderWindow();

}  // namespace vyr
