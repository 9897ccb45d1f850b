// The trade-facilitation sender: one check box per message kind the open
// data file can be sent as, the logic check, the send and the result memo;
// and the window that shows an amended certificate beside its application.
#pragma once

#include <QDialog>

#include <map>
#include <string>

#include "edi/etrade/MessageDispatch.h"
#include "platform/report/ReportDocument.h"

class QCheckBox;
class QComboBox;
class QEvent;
class QKeyEvent;
class QObject;
class QHBoxLayout;
class QVBoxLayout;
class QAction;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vyr {

class TXSenderFrm : public QDialog {
  Q_OBJECT

 public:
  // mode: how it was opened (3 from the main window); hasData: an open data
  // file stands behind the form.
  TXSenderFrm(QWidget* owner, int mode, bool hasData);

  void LogicalCheckBtnClick();
  // byUser: the send button was pressed (a menu item that sends passes
  // false).
  void SenderBtnClick(bool byUser = true);
  // Unchecks every other message box once sender is checked.
  void MakeChoiceExclusive(const std::string& sender);
  // Send records in the program's database or in the remote one; a remote
  // database that cannot be reached leaves the records local and says so in
  // the check list.
  void LocalMenuClick();
  void RemoteMenuClick();
  // The check list: emptied, or saved with its path on top.
  void CloseBtnClick();
  void SaveBtnClick();
  // The check list as a report, and its preview.
  ReportDocument PrintDocument() const;
  void PrintBtnClick();
  // From an editor or the main window: the finding at or above line names
  // the place to go to, and the window closes so that its opener goes there.
  void ErrorMemoDblClick(int line);
  // The reply reader (also Ctrl+F8); a data file chosen there closes the
  // window for its opener to open.
  void ReadMsgBtnClick();
  // The settings form, then the accounts and the send button again.
  void SetDirMenuItemClick();
  // A caller that hands one data file over names it above the accounts.
  void ShowFileNameLabel(const std::string& caption);
  // The Mirtan items: the check or send of the broker's (1) or the
  // customer's (2) data in place of the proposal; the mode is 0 again after.
  void RunKOVA(int dataMode, bool send);

  // The kinds checked, in the order they are processed.
  std::vector<std::string> CheckedKinds() const;
  const SendRun& Run() const { return run_; }
  int Mode() const { return mode_; }
  // A data file and the place in it the user asked to go to from the
  // results; empty when none.
  std::string ReturnedFile;
  // The header entry and item the user asked to go to (0: none), with the
  // field and the message they belong to.
  int EntryTarget = 0;
  int ItemTarget = 0;
  std::string GotoTarget;
  std::string GotoMessage;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowResults();
  void PublishResults();
  bool ScanForBadChars() const;
  // The check list in place of the choices and the four main buttons, or
  // the other way round.
  void ShowErrorPanel(bool show);
  void ShowCaption();
  // The local and remote menu items (shown only for a remote database of
  // the shared mode) and the buttons of the check list.
  void AddRecordMenus(QMenuBar* menus);
  // The Mirtan menu, hidden as the window opens.
  void AddKOVAMenu(QMenuBar* menus);
  void AddCheckListButtons(QHBoxLayout* buttons);
  // What the partner account stands for: a loading order or a policy.
  void AddPolicyLabel(QVBoxLayout* layout);
  SendRun NewRun() const;
  // Remembers the default kind (when it changed) and the sum switch.
  void RecordSelection(const std::vector<std::string>& kinds);

  // Fills the account boxes: the VAN's and the partner's send accounts, and
  // in GTM mode the GTM accounts (those for insurance proposals fill the
  // partner box when no partner account exists).
  void FillAccountBoxes(bool gtm);
  // The account boxes read again after a settings form, with the send button.
  void ReloadAccounts();
  // True on opening, where only the certificate box shows the VAN accounts.
  void FollowAccountBoxes(bool opening = false);
  // Enables the send button, or names what it lacks, by the accounts and
  // partner formats the settings offer.
  void RefreshSendButton();
  // The XSEA proposal handed to GTM with the insurance account chosen.
  void SendGtmInsurance();

  int mode_;
  bool hasData_;
  std::vector<VanAccountLine> sendAccounts_, partnerAccounts_;
  bool gtmInsurance_ = false;
  // The last send was started by the program, not by the send button.
  bool sendByProgram_ = false;
  QLabel* fileNameLabel_ = nullptr;
  QLabel* policyLabel_ = nullptr;
  QComboBox* userIDCBox_ = nullptr;
  QComboBox* seaCargoUserCBox_ = nullptr;
  QComboBox* gtmUserCBox_ = nullptr;
  std::map<std::string, QCheckBox*> boxes_;
  QPushButton* logicalCheckBtn_;
  QPushButton* senderBtn_;
  QPushButton* readMsgBtn_ = nullptr;
  QPushButton* exitBtn_ = nullptr;
  QWidget* mainPanel_ = nullptr;
  QWidget* errorPanel_ = nullptr;
  QPlainTextEdit* errorMemo_;
  QCheckBox* pureSumCBox_;
  int defaultKind_ = 0;
  SendRun run_;
  bool choiceGuard_ = true;
  QAction* localMenu_ = nullptr;
  QAction* remoteMenu_ = nullptr;
};

// The two listings of a certificate of origin that differs from the
// application it replaces, side by side; the differing lines carry "[*]".
class TShow2MemoFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TShow2MemoFrm(QWidget* owner = nullptr);
  void Show(const std::string& oldFile, const std::vector<std::string>& oldLines, const std::string& newFile,
            const std::vector<std::string>& newLines);

 private:
  QLabel* oldLabel_;
  QLabel* newLabel_;
  QPlainTextEdit* oldMemo_;
  QPlainTextEdit* newMemo_;
};

}  // namespace vyr
