/*
 * Edits the accounts of one VAN: a list of accounts and, beside it, one control for each column
 * the derived form describes. BuildControls must run before OpenAccounts, as it makes the list box
 * and the maps by column name through which the later steps reach the controls. accounts_ runs
 * parallel to the list rows, and current_ is the row the controls show, or -1. Moving to another
 * row, adding and confirming save the current row first, while filling_ mutes the row signal when
 * the code changes the list itself.
 */
#include "edi/etrade/ui/AccountsFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// GTM file formats: stored value and shown text.
constexpr std::pair<const char*, const char*> kFileModes[] = {
    {"DBD", "DBD"}, {"XML", "XML"}, {"INS", "保單"}};

std::string EditText(const QLineEdit* edit) { return Utf8ToBig5(edit->text().trimmed().toStdString()); }

}  // namespace

TAccountsFrm::TAccountsFrm(QWidget* owner) : QDialog(owner) { setModal(true); }

// Each kind of column gets its own control, filed by column name in edits_, boxes_ or choices_. A
// switch carries its caption itself and so has no separate label.
void TAccountsFrm::BuildControls(const std::vector<Column>& columns) {
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  accountListBox_ = new QListWidget(this);
  accountListBox_->setObjectName("AccountListBox");
  body->addWidget(accountListBox_);
  auto* form = new QFormLayout;
  for (const Column& column : columns) {
    QWidget* control = nullptr;
    QWidget* label = nullptr;
    if (column.Kind == Column::Switch) {
      auto* box = new QCheckBox(Caption(column.Label), this);
      boxes_[column.Name] = box;
      control = box;
      form->addRow(box);
    } else if (column.Kind == Column::Choice) {
      auto* combo = new QComboBox(this);
      for (const auto& [stored, shown] : kFileModes)
        combo->addItem(Caption(shown), QString::fromLatin1(stored));
      choices_[column.Name] = combo;
      control = combo;
      label = new QLabel(Caption(column.Label), this);
      form->addRow(label, combo);
    } else {
      auto* edit = new QLineEdit(this);
      if (column.Kind == Column::Secret) edit->setEchoMode(QLineEdit::Password);
      edits_[column.Name] = edit;
      control = edit;
      label = new QLabel(Caption(column.Label), this);
      if (column.Kind == Column::Folder) {
        auto* line = new QHBoxLayout;
        line->addWidget(edit);
        auto* choose = new QPushButton("...", this);
        choose->setObjectName(QString::fromLatin1(column.Name) + "SBtn");
        // The click handler keeps its own copy of the name, because the column list is a temporary
        // of the derived constructor and is gone when the button is pressed.
        const std::string name = column.Name;
        connect(choose, &QPushButton::clicked, this, [this, name] { ChooseFolder(name); });
        line->addWidget(choose);
        form->addRow(label, line);
        rows_[column.Name].push_back(choose);
      } else {
        form->addRow(label, edit);
      }
    }
    // The column CName gives the object name CNameEdit and the switch RX gives RXCBox; a choice
    // takes the ending Edit as well, as in FileModeEdit.
    control->setObjectName(QString::fromLatin1(column.Name) +
                           (column.Kind == Column::Switch ? "CBox" : "Edit"));
    // Control, label and folder button are gathered under the column, so that ShowColumn hides or
    // shows them together.
    rows_[column.Name].push_back(control);
    if (label) rows_[column.Name].push_back(label);
  }
  body->addLayout(form);
  layout->addLayout(body);
  auto* buttons = new QHBoxLayout;
  const struct {
    const char* Name;
    const char* Caption;
    void (TAccountsFrm::*Click)();
  } kButtons[] = {{"AddBtn", "新 增(&A)", &TAccountsFrm::AddBtnClick},
                  {"DeleteBtn", "刪 除(&D)", &TAccountsFrm::DeleteBtnClick},
                  {"OkBtn", "確 定 (&O)", &TAccountsFrm::OkBtnClick},
                  {"CancelBtn", "取 消 (&X)", &TAccountsFrm::CancelBtnClick}};
  for (const auto& button : kButtons) {
    auto* push = new QPushButton(Caption(button.Caption), this);
    push->setObjectName(button.Name);
    connect(push, &QPushButton::clicked, this, [this, click = button.Click] { (this->*click)(); });
    buttons->addWidget(push);
  }
  layout->addLayout(buttons);
  connect(accountListBox_, &QListWidget::currentRowChanged, this, [this](int row) { RowChanged(row); });
}

bool TAccountsFrm::OpenAccounts(const std::string& van, const std::string& uvcFolder) {
  van_ = van;
  std::string error;
  if (!LoadAccounts(van, uvcFolder, accounts_, error)) {
    ShowMessageBox(error, mtError, mbOK);
    return false;
  }
  // accounts_ already holds the new records while current_ may still point into the old list. An
  // unmuted row signal from clear() could save the controls' old text into a new account.
  filling_ = true;
  accountListBox_->clear();
  for (const AccountRecord& account : accounts_) accountListBox_->addItem(QtFromBig5(account.StoredName));
  filling_ = false;
  // With no earlier row there is nothing to save, so selecting row 0 below goes through RowChanged
  // straight to filling the controls.
  current_ = -1;
  if (!accounts_.empty()) accountListBox_->setCurrentRow(0);
  return true;
}

void TAccountsFrm::ShowColumn(const std::string& name, bool visible) {
  for (QWidget* widget : rows_[name]) widget->setVisible(visible);
}

void TAccountsFrm::ShowAccount(int row) {
  current_ = row;
  // A row outside the list, such as -1 after the last account was deleted, shows this blank record
  // and so clears the controls.
  const AccountRecord empty;
  const AccountRecord& account = row >= 0 && row < AccountCount() ? accounts_[row] : empty;
  const auto value = [&](const std::string& column) {
    const auto found = account.Values.find(column);
    return found == account.Values.end() ? std::string() : found->second;
  };
  for (auto& [column, edit] : edits_)
    edit->setText(QtFromBig5(column == "Password" ? account.Password : value(column)));
  for (auto& [column, box] : boxes_) box->setChecked(value(column) == "T");
  // findData gives -1 for a missing or unknown format; the maximum with 0 turns that into the
  // first entry, DBD.
  for (auto& [column, combo] : choices_)
    combo->setCurrentIndex(std::max(0, combo->findData(QString::fromStdString(value(column)))));
}

// Starts from the stored record, so values without a control of their own survive a save. current_
// must be a valid row, which Pending checks before it calls this.
AccountRecord TAccountsFrm::EditedAccount() const {
  AccountRecord account = accounts_[current_];
  for (const auto& [column, edit] : edits_) {
    if (column == "Password")
      account.Password = EditText(edit);
    else
      account.Values[column] = EditText(edit);
  }
  for (const auto& [column, box] : boxes_) account.Values[column] = box->isChecked() ? "T" : "F";
  for (const auto& [column, combo] : choices_)
    account.Values[column] = combo->currentData().toString().toStdString();
  return account;
}

bool TAccountsFrm::Pending() const {
  if (current_ < 0 || current_ >= AccountCount()) return false;
  const AccountRecord& stored = accounts_[current_];
  const AccountRecord edited = EditedAccount();
  // An account without a stored name counts as unsaved even when nothing was typed.
  if (stored.StoredName.empty()) return true;
  if (edited.Password != stored.Password) return true;
  // A column missing from the stored record compares as empty. A field left blank is then no
  // change, while "2121" typed over a stored "21" is one.
  for (const auto& [column, value] : edited.Values) {
    const auto found = stored.Values.find(column);
    const std::string before = found == stored.Values.end() ? std::string() : found->second;
    // A switch the row left empty reads as off.
    if (value != before && !(boxes_.count(column) && value == "F" && before.empty())) return true;
  }
  return false;
}

// True means the caller may leave the row: either nothing had changed or the save worked. On false
// the controls still hold the user's text for correction.
bool TAccountsFrm::SavePending() {
  if (!Pending()) return true;
  AccountRecord edited = EditedAccount();
  std::string error;
  if (!SaveAccount(van_, edited, error)) {
    ShowMessageBox(error, mtError, mbOK);
    return false;
  }
  // The record in memory follows only after a successful save, so after a failure Pending still
  // finds the difference and the next attempt saves again.
  accounts_[current_] = edited;
  filling_ = true;
  accountListBox_->item(current_)->setText(QtFromBig5(edited.StoredName));
  filling_ = false;
  return true;
}

void TAccountsFrm::RowChanged(int row) {
  if (filling_) return;
  // By now the list has already moved on. When the save fails the selection is put back, muted so
  // that this does not call the save again; the controls were never refilled and still match
  // current_.
  if (current_ >= 0 && current_ != row && !SavePending()) {
    filling_ = true;
    accountListBox_->setCurrentRow(current_);
    filling_ = false;
    return;
  }
  ShowAccount(row);
}

void TAccountsFrm::AddBtnClick() {
  // The new account takes over the controls, so the text of the current one must be saved before
  // that or it would be lost.
  if (!SavePending()) return;
  accounts_.push_back(NewAccount(van_));
  // The signal stays muted and ShowAccount is called directly, so the row left behind is not
  // checked a second time.
  filling_ = true;
  accountListBox_->addItem(QtFromBig5(accounts_.back().Values["CName"]));
  accountListBox_->setCurrentRow(AccountCount() - 1);
  filling_ = false;
  ShowAccount(AccountCount() - 1);
}

void TAccountsFrm::DeleteBtnClick() {
  if (current_ < 0 || current_ >= AccountCount()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  std::string error;
  // The stored account goes first; if that fails, the list and accounts_ stay as they were.
  // Unsaved edits of the row are dropped with it.
  if (!DeleteAccount(van_, accounts_[current_], error)) {
    ShowMessageBox(error, mtError, mbOK);
    return;
  }
  const int row = current_;
  accounts_.erase(accounts_.begin() + row);
  // Until ShowAccount below sets it anew, current_ still names the deleted row. A row signal in
  // between could save the deleted account's text over its neighbour.
  filling_ = true;
  // takeItem hands the item over to the caller, who has to delete it.
  delete accountListBox_->takeItem(row);
  // The following account moves up into the gap. Deleting row 2 of three leaves two, and min(2, 1)
  // selects row 1; deleting the only one gives -1 and blank controls.
  const int next = std::min(row, AccountCount() - 1);
  accountListBox_->setCurrentRow(next);
  filling_ = false;
  ShowAccount(next);
}

void TAccountsFrm::OkBtnClick() {
  // Saving the current row is enough, since the others were saved when they were left. A failed
  // save keeps the window open.
  if (SavePending()) accept();
}

// Drops only the edits of the current row; rows saved on leaving them stay saved. A derived form
// may override reject, as the GTM form does.
void TAccountsFrm::CancelBtnClick() { reject(); }

// The save dialog serves to pick a folder: only the folder part of the chosen path is used.
// Nothing is written, hence no overwrite question, and an empty result leaves the field unchanged.
void TAccountsFrm::ChooseFolder(const std::string& column) {
  SaveDialogRequest request;
  request.Title = "選擇資料夾"_b5;
  request.Filter = "所有檔案 [*.*]|*.*"_b5;
  request.InitialFolder = EditText(edits_.at(column));
  request.PromptOverwrite = false;
  const std::string chosen = ShowSaveDialog(request);
  if (!chosen.empty()) edits_.at(column)->setText(QtFromBig5(FolderOfPath(chosen)));
}

TSetXUVCFTPIDFrm::TSetXUVCFTPIDFrm(QWidget* owner) : TAccountsFrm(owner) {
  setObjectName("SetXUVCFTPIDFrm");
  setWindowTitle(Caption("設定帳號及密碼"));
  BuildControls({{"CName", "送    方    名    稱", Column::Text},
                 {"LoginID", "登  入  帳  號", Column::Text},
                 {"Password", "登  入  密  碼", Column::Secret},
                 {"SendID", "送 方 信 箱 代 碼", Column::Text},
                 {"RecvID", "收 方 信 箱 代 碼", Column::Text},
                 {"Host", "主  機  位  址", Column::Text},
                 {"Port", "連    接    埠", Column::Text},
                 {"Note", "備            註", Column::Text},
                 {"RX", "讀回訊時同步處理此帳號", Column::Switch},
                 {"TX", "傳送訊息時可選擇此帳號", Column::Switch}});
}

bool TSetXUVCFTPIDFrm::OpenVANAccounts(const std::string& van, const std::string& uvcFolder) {
  // For other VANs both mailbox fields are hidden with their labels. They stay in edits_, so their
  // stored values are still shown, compared and saved like the rest.
  const bool mailboxes = van == "1" || van == "2" || van == "3";
  ShowColumn("SendID", mailboxes);
  ShowColumn("RecvID", mailboxes);
  return OpenAccounts(van, uvcFolder);
}

TGTMSettingFrm::TGTMSettingFrm(QWidget* owner) : TAccountsFrm(owner) {
  setObjectName("GTMSettingFrm");
  setWindowTitle(Caption("設定 GTM 環境"));
  BuildControls({{"CName", "帳號說明", Column::Text},
                 {"LoginID", "登入帳號", Column::Text},
                 {"Password", "登入密碼", Column::Secret},
                 {"SendPath", "傳送資料夾", Column::Folder},
                 {"RecvPath", "接收資料夾", Column::Folder},
                 {"SendBANCode", "送件人統編", Column::Text},
                 {"RecvBANCode", "收件人統編", Column::Text},
                 {"FileMode", "檔案格式", Column::Choice},
                 {"Note", "備註", Column::Text},
                 {"RX", "接收檔案時同步處理此帳號", Column::Switch},
                 {"TX", "傳送檔案時可選擇此帳號", Column::Switch}});
  // The list is filled on construction, with an empty VAN code that later goes to the saving and
  // deleting calls as well. A failed load is reported by message box and leaves the list empty.
  OpenAccounts("", "");
}

// The cancel button, Escape and closing the window all come here, so in this form they save the
// current row too. When the save fails the window stays open.
void TGTMSettingFrm::reject() {
  if (SavePending()) TAccountsFrm::reject();
}

}  // namespace vyr
