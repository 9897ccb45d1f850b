/*
 * Lets the user maintain the single-window accounts and choose the one used for sending and
 * receiving. The grid lists the accounts, and the edits and check boxes show one of them. shown_
 * holds that account's values as loaded and shownCode_ the code it is stored under; PostBtnClick
 * compares the form with them to see whether there is something to save. Row moves, insert,
 * export, import, selection and the Exit button go through PostBtnClick first and stop when it
 * refuses. After a change LoadAccounts refills the grid, and ShowAccount sets both fields and the
 * form again.
 */
#include "edi/singlewindow/sender/ui/DXIDPSWFrm.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/SettingsFiles.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/sender/PlugInTools.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Kept as UTF-8 in pairs of label and pattern; each dialog that uses it converts it to Big5 first.
constexpr const char* kAccountFileFilter = "文字檔 [*.TXT]|*.TXT|所有檔案 [*.*]|*.*";

// One text column of an account. Column is the key in AccountValues and also the start of the
// widget's object name, so "Code" gives "CodeEdit" and "CodeLabel".
struct AccountEdit {
  const char* Column;
  const char* Label;
  // The edit shows its text masked.
  bool Secret;
};
// The order here is the order on the form. Building, filling, clearing and reading the edits all
// loop over these columns, so a new row needs no further code in those steps, but its name must be
// a key the account values use.
constexpr AccountEdit kEdits[] = {{"Code", "通關代碼", false},
                                  {"Name", "通關名稱", false},
                                  {"VAN", "平台代碼", false},
                                  {"ServerIP1", "平台網址1", false},
                                  {"ServerIP2", "平台網址2", false},
                                  {"ServerIP3", "平台網址3", false},
                                  {"Port", "Port", false},
                                  {"UserID", "登入帳號", false},
                                  {"UserPWD", "密碼", true},
                                  {"TVTXID", "送件人識別代碼", false},
                                  {"TVRXID", "收件人識別代碼", false},
                                  {"PfxFileName", "憑證檔", false},
                                  {"PfxPWD", "密碼", true},
                                  {"Note", "備註", false},
                                  {"BoxNo", "箱號", false},
                                  {"BrokerID", "專責人員", false}};
// Columns that hold "T" or "F", each shown as a check box named after its column.
constexpr std::pair<const char*, const char*> kFlags[] = {
    {"SendMode", "可送訊息"}, {"ReadMode", "可收回訊"}, {"XMLEDI", "報關用"}, {"eTrade", "簽審用"},
    {"VYRMF", "艙單用"},      {"VYRXP", "快遞用"},      {"ForSea", "海運"},   {"ForAir", "空運"}};

}  // namespace

// Builds the whole form by hand. The widgets must exist before LoadAccounts at the end, because it
// fills the grid, edits_ and flags_.
TDXIDPSWFrm::TDXIDPSWFrm(QWidget* owner, std::string purpose) : QDialog(owner), purpose_(std::move(purpose)) {
  setObjectName("DXIDPSWFrm");
  setModal(true);
  // Read once: it names the account in the title and is also the row selected at opening.
  const std::string inUse = Trim(ReadSystemINI("System", "XMLEDIAccount"));
  setWindowTitle(Caption("設定單一窗口帳號") + QtFromBig5(AccountInUseCaption(inUse)));
  site_ = Trim(ReadSystemINI("System", "XMLEDIeTradeSite"));
  auto* layout = new QHBoxLayout(this);
  accountGrid_ = new QTableWidget(0, 2, this);
  accountGrid_->setObjectName("AccountGrid");
  accountGrid_->setHorizontalHeaderLabels({Caption("通關代碼"), Caption("通  關  名  稱")});
  accountGrid_->verticalHeader()->hide();
  accountGrid_->horizontalHeader()->setStretchLastSection(true);
  accountGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  accountGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The grid is for choosing only; values change through the edits, where PostBtnClick can compare
  // and save them.
  accountGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(accountGrid_);
  auto* right = new QVBoxLayout;
  auto* form = new QFormLayout;
  for (const AccountEdit& edit : kEdits) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(edit.Column) + "Edit");
    if (edit.Secret) box->setEchoMode(QLineEdit::Password);
    edits_[edit.Column] = box;
    // The certificate file alone gets a row of its own with two tool buttons; the other columns
    // are a plain label and edit.
    if (std::string(edit.Column) != "PfxFileName") {
      auto* label = new QLabel(Caption(edit.Label), this);
      label->setObjectName(QString::fromLatin1(edit.Column) + "Label");
      form->addRow(label, box);
      continue;
    }
    // The certificate file is chosen and its validity read beside its edit.
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    const struct {
      const char* Name;
      const char* Hint;
      // std::function lets lambdas of different types stand in one table.
      std::function<void()> Click;
    } kCertificateButtons[] = {{"OpenFileSBtn", "選取憑證檔", [this] { OpenFileSBtnClick(); }},
                               {"ReadPfxSBtn", "讀取憑證有效日期", [this] { ReadPfxSBtnClick(); }}};
    for (const auto& button : kCertificateButtons) {
      auto* tool = new QToolButton(this);
      tool->setObjectName(button.Name);
      tool->setText("...");
      tool->setToolTip(Caption(button.Hint));
      connect(tool, &QToolButton::clicked, this, button.Click);
      row->addWidget(tool);
    }
    form->addRow(new QLabel(Caption(edit.Label), this), row);
  }
  for (const auto& [column, label] : kFlags) {
    auto* box = new QCheckBox(Caption(label), this);
    box->setObjectName(QString::fromLatin1(column) + "CBox");
    flags_[column] = box;
    form->addRow(box);
  }
  // An older account table lacks these columns: what it cannot keep is not
  // offered.
  for (const char* column : {"ForSea", "ForAir"})
    flags_[column]->setEnabled(SingleWindowAccountsHaveColumn(column));
  if (!SingleWindowAccountsHaveColumn("BoxNo")) {
    edits_["BoxNo"]->setEnabled(false);
    // The label is found by the object name the loop above gave it, so a change to that naming
    // must be made here too, or the search returns null.
    findChild<QLabel*>("BoxNoLabel")->setEnabled(false);
  }
  right->addLayout(form);
  // The plug-in's certificate reader takes the password on its command line
  // only; the send itself gets it in an owner-only file.
  auto* pfxNote = new QLabel(Caption("注意：讀取憑證有效日期時，憑證密碼只能放在 GetCertInfo "
                                     "的命令列上，執行期間本機的其他使用者可以看到這個密碼。"),
                             this);
  pfxNote->setObjectName("PfxPasswordNoteLabel");
  pfxNote->setWordWrap(true);
  right->addWidget(pfxNote);
  auto* panel = new QWidget(this);
  panel->setObjectName("XMLEDIPanel");
  auto* sites = new QHBoxLayout(panel);
  // Plug-ins after the first release send certificates of origin to the
  // trade bureau's platform.
  auto* vanLabel =
      new QLabel(Caption(PlugInVersion() > std::string(kDefaultPlugInVersion) ? "國貿局電子產證使用平台"
                                                                              : "產證及出口檢疫使用平台"),
                 panel);
  vanLabel->setObjectName("X101VANLabel");
  sites->addWidget(vanLabel);
  site1_ = new QRadioButton(Caption("關港貿單一窗口"), panel);
  site1_->setObjectName("eTradeSite1RBtn");
  site2_ = new QRadioButton(Caption("關貿或汎宇"), panel);
  site2_->setObjectName("eTradeSite2RBtn");
  sites->addWidget(site1_);
  sites->addWidget(site2_);
  (site_.empty() || site_ == "1" ? site1_ : site2_)->setChecked(true);
  // For other purposes the choice is hidden, but the buttons still hold the site read at opening,
  // and SelectBtnClick reads them all the same.
  panel->setVisible(purpose_ == "eTrade");
  right->addWidget(panel);
  auto* buttons = new QHBoxLayout;
  const struct {
    const char* Name;
    const char* Text;
    std::function<void()> Click;
  } kButtons[] = {{"ExportBtn", "匯出", [this] { ExportBtnClick(); }},
                  {"ImportBtn", "匯入", [this] { ImportBtnClick(); }},
                  {"SelectBtn", "選 用 (&O)", [this] { SelectBtnClick(); }},
                  {"ExitBtn", "離 開 (&X)", [this] {
                     // The dialog stays open when the save is refused, so the typed values can be
                     // corrected.
                     if (PostBtnClick()) reject();
                   }}};
  // The navigator's eight moves; a move to another row keeps the edits of
  // the shown one first, Cancel drops them.
  const auto move = [this](int step) {
    const int count = accountGrid_->rowCount();
    if (count == 0) return;
    const int row = accountGrid_->currentRow();
    // Steps of -2 and 2 jump to the ends; -1 and 1 are held inside the grid. With five rows, Next
    // on row 4 gives clamp(5, 0, 4) = 4, the same row, and nothing happens. With no current row
    // (-1), as after an insert, Next and Prior both lead to row 0.
    const int target = step == -2 ? 0 : step == 2 ? count - 1 : std::clamp(row + step, 0, count - 1);
    if (target != row) ChooseRow(target);
  };
  const struct {
    const char* Name;
    const char* Move;
    std::function<void()> Click;
  } kMoves[] = {{"NavFirst", "First", [move] { move(-2); }},
                {"NavPrior", "Prior", [move] { move(-1); }},
                {"NavNext", "Next", [move] { move(1); }},
                {"NavLast", "Last", [move] { move(2); }},
                {"InsertBtn", "Insert", [this] { InsertBtnClick(); }},
                {"DeleteBtn", "Delete", [this] { DeleteBtnClick(); }},
                {"PostBtn", "Post", [this] { PostBtnClick(); }},
                {"NavCancel", "Cancel", [this] { LoadAccounts(shownCode_); }}};
  auto* navigator = new QHBoxLayout;
  for (const auto& entry : kMoves) {
    auto* push = new QPushButton(this);
    push->setObjectName(entry.Name);
    LabelNavigatorButton(push, entry.Move);
    // The lambdas in kMoves hold their own copy of move, so the connections stay valid after the
    // constructor returns.
    connect(push, &QPushButton::clicked, this, entry.Click);
    navigator->addWidget(push);
  }
  right->addLayout(navigator);
  for (const auto& button : kButtons) {
    auto* push = new QPushButton(Caption(button.Text), this);
    push->setObjectName(button.Name);
    connect(push, &QPushButton::clicked, this, button.Click);
    buttons->addWidget(push);
    if (std::string(button.Name) == "ExitBtn")
      push->setToolTip(Caption("如果只是更改資料，不選用帳號可以直接按[離開]。"));
  }
  right->addLayout(buttons);
  layout->addLayout(right);
  // The signal also comes when only the column changes, hence the comparison of rows. The grid
  // already stands on the new row at that moment; shownCode_ still names the account being edited,
  // and ChooseRow uses it to go back after a refused save.
  connect(accountGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
    if (row != previous) ChooseRow(row);
  });
  // Comes last, when the widgets and the connection exist. An account in use that is no longer
  // listed leaves the first row selected.
  LoadAccounts(inUse);
}

int TDXIDPSWFrm::AccountCount() const { return accountGrid_->rowCount(); }

// Finds the row whose code equals the given Big5 text, or -1. Rows are looked up by code because
// their numbers may change with each reload.
int TDXIDPSWFrm::RowOfCode(const std::string& code) const {
  for (int row = 0; row < accountGrid_->rowCount(); ++row)
    if (Big5FromQt(accountGrid_->item(row, 0)->text()) == code) return row;
  return -1;
}

// Moves the grid's selection without its signal. Otherwise currentCellChanged would call
// ChooseRow, which saves and moves the grid again. The form does not follow by itself, so a caller
// that wants the account shown calls ShowAccount afterwards.
void TDXIDPSWFrm::SetGridRow(int row) {
  const QSignalBlocker quiet(accountGrid_);
  // A negative row leaves the grid without a current row, the state for a new account or an empty
  // list.
  if (row < 0) {
    accountGrid_->setCurrentIndex(QModelIndex());
    accountGrid_->clearSelection();
  } else {
    accountGrid_->setCurrentCell(row, 0);
  }
}

// Reads the list again, selects the given code and shows its account. It does not save first, so
// typed changes are lost; the Cancel button relies on that.
void TDXIDPSWFrm::LoadAccounts(const std::string& select) {
  std::vector<std::pair<std::string, std::string>> accounts;
  try {
    accounts = SingleWindowAccountRows();
  } catch (const DbError& error) {
    // After the message the list stays empty, so the grid is cleared and no account is shown.
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  {
    // Changing the row count can move the current cell, which would start a save in the middle of
    // the refill.
    const QSignalBlocker quiet(accountGrid_);
    accountGrid_->setRowCount(static_cast<int>(accounts.size()));
    for (std::size_t i = 0; i < accounts.size(); ++i) {
      const int row = static_cast<int>(i);
      // The table takes ownership of the items and deletes the ones they replace.
      accountGrid_->setItem(row, 0, new QTableWidgetItem(QtFromBig5(accounts[i].first)));
      accountGrid_->setItem(row, 1, new QTableWidgetItem(QtFromBig5(accounts[i].second)));
    }
  }
  // select may be the shown code itself, cleared here.
  const int chosen = select.empty() ? -1 : RowOfCode(select);
  shownCode_.clear();
  // A code that is not found gives max(-1, 0) = 0, the first row; an empty list gives -1.
  SetGridRow(accounts.empty() ? -1 : std::max(chosen, 0));
  ShowAccount();
}

// Leaves the shown account for the one in the given row, saving first. By the time this runs from
// the grid's signal, the grid may already be on that row.
void TDXIDPSWFrm::ChooseRow(int row) {
  // Saving the shown account may reorder the grid: the move goes to the
  // account that was asked for.
  const std::string target = row >= 0 && row < accountGrid_->rowCount()
                                 ? Big5FromQt(accountGrid_->item(row, 0)->text())
                                 : std::string();
  if (!PostBtnClick()) {
    // A refused save keeps the account being edited in view.
    SetGridRow(RowOfCode(shownCode_));
    return;
  }
  // The row is looked up again after the save: the account asked for at row 2 may now stand at row
  // 3.
  SetGridRow(target.empty() ? -1 : RowOfCode(target));
  ShowAccount();
}

// Makes the grid's current row the shown account: its code goes to shownCode_, its stored values
// to shown_, and both to the form. Without a current row both are empty and the form is blank.
void TDXIDPSWFrm::ShowAccount() {
  shown_.clear();
  shownCode_.clear();
  const int row = accountGrid_->currentRow();
  if (row >= 0) {
    shownCode_ = Big5FromQt(accountGrid_->item(row, 0)->text());
    try {
      ReadSingleWindowAccount(shownCode_, shown_);
    } catch (const DbError&) {
      shown_.clear();
    }
  }
  for (auto& [column, edit] : edits_) {
    // A column the account does not have gives an empty edit, and below an unchecked box.
    const auto found = shown_.find(column);
    edit->setText(found == shown_.end() ? QString() : QtFromBig5(found->second));
  }
  for (auto& [column, box] : flags_) {
    const auto found = shown_.find(column);
    // Only "T" checks the box; another value counts as off.
    box->setChecked(found != shown_.end() && found->second == "T");
  }
}

AccountValues TDXIDPSWFrm::EditedAccount() const {
  // Starting from the loaded values carries along the columns that have no control on the form, so
  // a save passes them on unchanged.
  AccountValues values = shown_;
  for (const auto& [column, edit] : edits_) values[column] = Trim(Big5FromQt(edit->text()));
  for (const auto& [column, box] : flags_) values[column] = box->isChecked() ? "T" : "F";
  return values;
}

// True means the caller may go on: nothing to save, saved, or a row without a code dropped. False
// means the save was refused with a message, and the form still holds what was typed. After a save
// the grid has been reloaded, so row numbers taken before the call may be out of date.
bool TDXIDPSWFrm::PostBtnClick() {
  const AccountValues edited = EditedAccount();
  // A new account without a code counts as nothing to save, even when other edits are filled in.
  if (edited == shown_ || (shownCode_.empty() && Trim(edited.at("Code")).empty())) return true;
  std::string error;
  // The typed code travels in edited and the stored one in shownCode_. They differ when the user
  // changes the code, say from A1 to A2, and shownCode_ is empty for a new account.
  if (!SaveSingleWindowAccount(edited, shownCode_, error)) {
    if (error.empty()) {
      // A row without a code is dropped.
      ShowAccount();
      return true;
    }
    ShowMessageBox(error, mtWarning, mbOK);
    return false;
  }
  // Reloading under the typed code brings the grid to the saved account and makes the stored
  // values the new basis for comparison.
  LoadAccounts(edited.at("Code"));
  return true;
}

// Prepares a blank form for a new account. The account is stored only when a later PostBtnClick
// saves it under a code.
void TDXIDPSWFrm::InsertBtnClick() {
  if (!PostBtnClick()) return;
  // With no row, no shownCode_ and no shown_ values, the next save is that of a new account and
  // not a change to the one shown before.
  SetGridRow(-1);
  shownCode_.clear();
  shown_.clear();
  const AccountValues fresh = NewSingleWindowAccount(purpose_);
  for (auto& [column, edit] : edits_) edit->clear();
  for (auto& [column, box] : flags_) {
    const auto found = fresh.find(column);
    box->setChecked(found != fresh.end() && found->second == "T");
  }
  // The check boxes carry their own defaults. The remaining ones go to shown_, from where
  // EditedAccount takes the columns without a control into the save.
  for (const auto& [column, value] : fresh)
    if (!flags_.count(column)) shown_[column] = value;
  edits_["Code"]->setFocus();
}

// Asks before deleting. Typed changes are not saved first, since the account they belong to is to
// go.
void TDXIDPSWFrm::DeleteBtnClick() {
  if (shownCode_.empty()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  try {
    DeleteSingleWindowAccount(shownCode_);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // Reloaded after a failure too, so the grid shows what is really stored. With no code given, the
  // first account is selected.
  LoadAccounts({});
}

// The export gets only the code, not the form's values, so changes must be saved before it. A new
// account without a code has nothing to export.
void TDXIDPSWFrm::ExportBtnClick() {
  if (!PostBtnClick() || shownCode_.empty()) return;
  SaveDialogRequest request;
  request.Filter = Utf8ToBig5(kAccountFileFilter);
  request.InitialFolder = UserFilesFolder();
  request.FileName = shownCode_ + ".TXT";
  const std::string path = ShowSaveDialog(request);
  // An empty path means the user cancelled, here and in the open dialogs below.
  if (path.empty()) return;
  // The passwords travel only when the user asks for them.
  const bool withPasswords =
      ShowMessageBox("匯出的檔案要包含帳號及憑證的密碼嗎 ?"_b5, mtConfirmation, mbYes | mbNo) == mrYes;
  std::string error;
  if (!ExportSingleWindowAccount(shownCode_, path, withPasswords, error))
    ShowMessageBox(error, mtError, mbOK);
}

void TDXIDPSWFrm::ImportBtnClick() {
  if (!PostBtnClick()) return;
  OpenDialogRequest request;
  request.Filter = Utf8ToBig5(kAccountFileFilter);
  request.InitialFolder = UserFilesFolder();
  request.FileMustExist = true;
  const std::string path = ShowOpenDialog(request).Path;
  if (path.empty()) return;
  std::string error;
  if (!ImportSingleWindowAccount(path, error)) {
    ShowMessageBox(error, mtWarning, mbOK);
    return;
  }
  // Selects the account shown before the import again, so that one stays in view and not the
  // imported one.
  LoadAccounts(shownCode_);
}

void TDXIDPSWFrm::OpenFileSBtnClick() {
  OpenDialogRequest request;
  request.Title = "選擇憑證檔"_b5;
  request.Filter = "憑證檔 [*.pfx]|*.pfx|所有檔案 [*.*]|*.*"_b5;
  request.InitialFolder = AddPathBackslash(Global.PlugInPath) + "cert";
  request.FileMustExist = true;
  const std::string path = ShowOpenDialog(request).Path;
  // The path only goes into the edit; it is stored with the account at the next save. Cancelling
  // leaves the old path.
  if (!path.empty()) edits_["PfxFileName"]->setText(QtFromBig5(path));
}

// Reads the certificate with the file and password now in the edits, so both can be tried before
// the account is saved.
void TDXIDPSWFrm::ReadPfxSBtnClick() {
  std::string code, dueDate, error;
  CheckCertificateDueDate(Trim(Big5FromQt(edits_["PfxFileName"]->text())),
                          Big5FromQt(edits_["PfxPWD"]->text()), code, dueDate, error);
  if (!error.empty()) {
    ShowMessageBox(error, mtWarning, mbOK);
    return;
  }
  // An empty text means there is nothing to tell, and no box appears.
  if (const std::string text = CertificateValidityText(code, dueDate); !text.empty())
    ShowMessageBox(text, mtInformation, mbOK);
}

// Makes the shown account the one in use and closes the dialog. The save comes first, so that
// shown_ holds the stored values when ChooseAccountProblem judges them.
void TDXIDPSWFrm::SelectBtnClick() {
  if (!PostBtnClick() || shownCode_.empty()) return;
  if (const std::string problem = ChooseAccountProblem(shown_, purpose_); !problem.empty()) {
    ShowMessageBox(problem, mtInformation, mbOK);
    // An account that does not fit the purpose leaves the settings untouched and the dialog open.
    return;
  }
  ShowMessageBox("以後將使用目前視窗顯示的\r\n這組帳號傳送及接收訊息。"_b5, mtInformation, mbOK);
  // Both settings get the same code, so they name the same account after each selection here.
  WriteSystemINI("System", "XMLEDIAccount", shownCode_);
  WriteSystemINI("System", "Mode0Account", shownCode_);
  const std::string site = site1_->isChecked() ? "1" : "2";
  if (site != (site_.empty() ? std::string("1") : site_)) WriteSystemINI("System", "XMLEDIeTradeSite", site);
  // Closes with the accepted result, while the Exit button closes with the rejected one; a caller
  // can tell a selection from mere editing by it.
  accept();
}

}  // namespace vyr
