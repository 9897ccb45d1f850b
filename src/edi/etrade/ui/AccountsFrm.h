// The account forms of the sender: the VAN and partner-FTP accounts
// (TSetXUVCFTPIDFrm, table XFTPID) and the GTM accounts (TGTMSettingFrm,
// table GTMIDPSW). One account at a time: the list of names on the left,
// its columns on the right; the password is masked.
#pragma once

#include <QDialog>

#include <map>
#include <string>
#include <vector>

#include "edi/etrade/AccountEditing.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace vyr {

class TAccountsFrm : public QDialog {
  Q_OBJECT

 public:
  // Adds an account with its defaults.
  void AddBtnClick();
  // Asks "確定要刪除這筆資料嗎 ?"; only Yes deletes.
  void DeleteBtnClick();
  // Saves a pending change and closes; a refused change keeps the form open.
  void OkBtnClick();
  // Closes; the VAN account form drops a pending change, the GTM form
  // saves it as on every way out.
  void CancelBtnClick();

  int AccountCount() const { return static_cast<int>(accounts_.size()); }

 protected:
  explicit TAccountsFrm(QWidget* owner);

  struct Column {
    const char* Name;
    const char* Label;
    enum { Text, Secret, Switch, Choice, Folder } Kind;
  };
  void BuildControls(const std::vector<Column>& columns);
  // Opens the accounts of the VAN (empty: the GTM accounts).
  bool OpenAccounts(const std::string& van, const std::string& uvcFolder);
  void ShowColumn(const std::string& name, bool visible);
  // Saves a pending change; false (after the message) when it is refused.
  bool SavePending();

 private:
  void ShowAccount(int row);
  AccountRecord EditedAccount() const;
  bool Pending() const;
  void RowChanged(int row);
  void ChooseFolder(const std::string& column);

  std::string van_;
  std::vector<AccountRecord> accounts_;
  int current_ = -1;
  bool filling_ = false;
  QListWidget* accountListBox_ = nullptr;
  std::map<std::string, QLineEdit*> edits_;
  std::map<std::string, QCheckBox*> boxes_;
  std::map<std::string, QComboBox*> choices_;
  std::map<std::string, std::vector<QWidget*>> rows_;
};

class TSetXUVCFTPIDFrm : public TAccountsFrm {
  Q_OBJECT

 public:
  explicit TSetXUVCFTPIDFrm(QWidget* owner = nullptr);
  // Shows the accounts of the VAN code; the mailbox codes only for "1" to
  // "3". uvcFolder holds the UVC client's login file, imported into an
  // account of VAN "2" that has no log-in yet. False (after the message)
  // when the accounts cannot be read.
  bool OpenVANAccounts(const std::string& van, const std::string& uvcFolder = {});
};

class TGTMSettingFrm : public TAccountsFrm {
  Q_OBJECT

 public:
  explicit TGTMSettingFrm(QWidget* owner = nullptr);

 protected:
  // Cancel, Esc and the title-bar close keep a pending change: it is saved,
  // and a refused one keeps the form open.
  void reject() override;
};

}  // namespace vyr
