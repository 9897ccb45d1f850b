/*
 * Edits table Company in one dialog whose two pages share a single Table object: OpenPage closes
 * it, sets the filter for the page and opens it again. Both sets of boxes are bound to that table,
 * and ShowRow refreshes them after a row change. PostPending stands in front of page changes,
 * guarded moves, inserts and OK; it answers false while a row may not be saved. OK then takes the
 * program-wide company values from the basic page, Cancel drops the pending edit, and the close
 * box saves what it can. Finish ends both OK and Cancel, letting the grid go before the table
 * closes.
 */
#include "refdata/ui/CompanyFrm.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/SharedTables.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "refdata/CompanyProfile.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

namespace {

constexpr int kCompanyHelpTopic = 1161;

// One box of a page: the column of table Company that it edits, its caption and an optional
// tooltip. Entries without a third value keep Hint null, and AddBox then sets no tooltip.
struct BoxEntry {
  const char* Field;
  const char* Label;
  const char* Hint = nullptr;
};

// The order is the layout, two boxes to a grid row, so an entry put in the middle shifts all that
// follow. Name, ShortName, BusinessID and EMail are also looked up by name further down and must
// stay in the list.
const BoxEntry kBasicBoxes[] = {
    {"Name", "公司名稱(中文)"},
    {"NameE", "(英文)"},
    {"ShortName", "公司簡稱 "},
    {"Address", "公司地址(中文)"},
    {"AddressE", " (英文)"},
    {"ZipCode", "郵遞區號"},
    {"TelNo", "電  話 "},
    {"FaxNo", "傳真機 "},
    {"Leader", "負 責 人(中文)"},
    {"LeaderE", "(英文)"},
    {"LeaderIDNo", "身份證號碼"},
    {"LeaderTelNo", "負責人電話"},
    {"BusinessID", "營利事業統一編號"},
    {"TaxNo", "稅籍編號"},
    {"EMail", "公司電子郵件信箱"},
    {"AEONo", "AEO 編號"},
    {"HealthInsuranceID", "健保投保單位代號"},
    {"PostageID", "郵局劃撥帳號"},
    {"LaborInsuranceID", "勞工保險證字號"},
    {"PostageName", "郵政劃撥戶名"},
    {"Note", "備            註"},
};

// Note appears in both lists, so the boxes of this page get the prefix "EDI" to keep the widget
// names apart. Code, Password and EDIPath are also fetched by name in the code below.
const BoxEntry kConnectionBoxes[] = {
    {"Code", "連線代碼"},
    {"AYear", "年度", "報單序號所用的年度"},
    {"ISEQ", "進口報單序號"},
    {"ESEQ", "出口序號", "出口報單序號"},
    {"ASEQ", "進出口序號", "需要進出口報單序號混編才要輸入"},
    {"BrokerBox", "報關行箱號"},
    {"CName", "EDI 用公司名稱"},
    {"BrokerID", "專責人代號"},
    {"BrokerName", "專責人姓名"},
    {"UserID", "連線帳號"},
    {"Password", "連線密碼"},
    {"SenderID", "送件人代碼"},
    {"SenderCode", "送件人識別碼"},
    {"ReceiverID", "收件人代碼"},
    {"ReceiverCode", "收件人識別碼"},
    {"EDIPath", "EDI 程式名稱"},
    {"Note", "備註"},
};

// Prefix "EDI" and field "Note" give "EDINoteDBEdit"; the basic page passes an empty prefix and
// gets "NoteDBEdit". FormShow builds the same names to find a label, so a change here must suit
// both places.
std::string BoxName(const char* prefix, const char* field) { return std::string(prefix) + field + "DBEdit"; }

// A box with its label (named after the box) and hint.
QLineEdit* AddBox(FieldBoxes* boxes, QWidget* page, QGridLayout* grid, const char* prefix,
                  const BoxEntry& entry, int index) {
  const std::string name = BoxName(prefix, entry.Field);
  QLineEdit* box = boxes->Add(page, name.c_str(), entry.Field);
  auto* label = new QLabel(Caption(entry.Label), page);
  label->setObjectName(QString::fromLatin1(name + "Label"));
  if (entry.Hint) {
    box->setToolTip(Caption(entry.Hint));
    label->setToolTip(Caption(entry.Hint));
  }
  // Each entry takes a label cell and a box cell, two entries to a row: index 5 lands in row 2,
  // with its label in column 2 and its box in column 3.
  grid->addWidget(label, index / 2, (index % 2) * 2);
  grid->addWidget(box, index / 2, (index % 2) * 2 + 1);
  return box;
}

}  // namespace

// Builds and connects the widgets but opens nothing; the rows are loaded by FormShow at the first
// show. The table object has to exist already because the navigator takes a reference to it.
TCompanyFrm::TCompanyFrm(QWidget* parent) : QDialog(parent), table_(std::make_unique<Table>("Company")) {
  setObjectName("CompanyFrm");
  setWindowTitle(Caption("公司基本資料"));
  // The panel keeps its own size and stays in the middle of a resized form.
  MainPanel = new QWidget(this);
  MainPanel->setObjectName("MainPanel");
  MainPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* centring = new QGridLayout(this);
  centring->addWidget(MainPanel, 0, 0, Qt::AlignCenter);
  auto* layout = new QVBoxLayout(MainPanel);
  auto* radios = new QHBoxLayout;
  BaseRBtn = new QRadioButton(Caption("基本資料"), this);
  BaseRBtn->setObjectName("BaseRBtn");
  EDIRBtn = new QRadioButton(Caption("通關連線資料"), this);
  EDIRBtn->setObjectName("EDIRBtn");
  radios->addWidget(BaseRBtn);
  radios->addWidget(EDIRBtn);
  radios->addStretch(1);
  layout->addLayout(radios);

  Pages = new QStackedWidget(this);
  Pages->setObjectName("Pages");
  auto* basic = new QWidget(Pages);
  basic->setObjectName("BasePanel");
  auto* basicForm = new QGridLayout(basic);
  basicBoxes_ = new FieldBoxes(this);
  int index = 0;
  for (const BoxEntry& entry : kBasicBoxes) AddBox(basicBoxes_, basic, basicForm, "", entry, index++);
  Pages->addWidget(basic);

  auto* connection = new QWidget(Pages);
  connection->setObjectName("EDIPanel");
  auto* connectionLayout = new QVBoxLayout(connection);
  BrokerBoxDBGrid = new TMKGrid(connection);
  BrokerBoxDBGrid->setObjectName("BrokerBoxDBGrid");
  connectionLayout->addWidget(BrokerBoxDBGrid, 1);
  auto* rowButtons = new QHBoxLayout;
  // Moves and saves go through the page's rule: a row that may not be saved
  // stays current in edit.
  auto guarded = [this](void (DataSet::*move)()) {
    // The member pointer is captured by value because the returned closure is kept by the
    // navigator after this constructor has ended.
    return [this, move] {
      if (PostPending()) (table_.get()->*move)();
    };
  };
  // Post ignores the result of PostPending, since a refusal has already shown its message. Cancel
  // goes straight to the table because nothing is to be saved. The last argument brings the boxes
  // up to date with the row.
  BrokerBoxDBNavigator = NavigatorBar(connection, "BrokerBoxDBNavigator", *table_, BrokerBoxDBGrid,
                                      {{"First", guarded(&DataSet::First)},
                                       {"Prior", guarded(&DataSet::Prior)},
                                       {"Next", guarded(&DataSet::Next)},
                                       {"Last", guarded(&DataSet::Last)},
                                       {"Post", [this] { PostPending(); }},
                                       {"Cancel", [this] { table_->Cancel(); }}},
                                      [this] { ShowRow(); });
  rowButtons->addWidget(BrokerBoxDBNavigator);
  InsertBBtn = new QPushButton(Caption("增加"), connection);
  InsertBBtn->setObjectName("InsertBBtn");
  DeleteBBtn = new QPushButton(Caption("刪除"), connection);
  DeleteBBtn->setObjectName("DeleteBBtn");
  rowButtons->addWidget(InsertBBtn);
  rowButtons->addWidget(DeleteBBtn);
  rowButtons->addStretch(1);
  connectionLayout->addLayout(rowButtons);
  auto* connectionForm = new QGridLayout;
  connectionBoxes_ = new FieldBoxes(this);
  // The count starts again so that this page fills its own grid from row 0.
  index = 0;
  for (const BoxEntry& entry : kConnectionBoxes)
    AddBox(connectionBoxes_, connection, connectionForm, "EDI", entry, index++);
  // The connection password is replayed to the VAN: it is typed blind and
  // never listed.
  connectionBoxes_->Box("Password")->setEchoMode(QLineEdit::Password);
  EDIPathSBtn = new QToolButton(connection);
  EDIPathSBtn->setObjectName("EDIPathSBtn");
  EDIPathSBtn->setText("...");
  EDIPathSBtn->setToolTip(Caption("選擇 EDI 程式資料夾及名稱"));
  // After the loop index is the number of entries: 17 boxes end in row 8, and 17 / 2 + 1 puts the
  // button in row 9, below them.
  connectionForm->addWidget(EDIPathSBtn, index / 2 + 1, 1);
  connectionLayout->addLayout(connectionForm);
  Pages->addWidget(connection);
  layout->addWidget(Pages, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  OkSBtn = new QPushButton(Caption("確 定 (&O)"), this);
  OkSBtn->setObjectName("OkSBtn");
  CancelSBtn = new QPushButton(Caption("離 開 (&X)"), this);
  CancelSBtn->setObjectName("CancelSBtn");
  buttons->addWidget(OkSBtn);
  buttons->addWidget(CancelSBtn);
  layout->addLayout(buttons);

  std::vector<TMKGridColumn> columns;
  for (const auto& [field, title] : {std::pair{"Code", "代碼"}, std::pair{"BrokerBox", "箱號"},
                                     std::pair{"BrokerID", "專責人"}, std::pair{"BrokerName", "專責人姓名"},
                                     std::pair{"UserID", "連線帳號"}, std::pair{"Note", "備    註"}}) {
    TMKGridColumn column;
    column.FieldName = field;
    // The literals are UTF-8 while the grid titles are held in Big5.
    column.Title = Utf8ToBig5(title);
    // The grid only lists and selects rows. Changes are made in the boxes below it, and
    // PostPending checks them before they are stored.
    column.ReadOnly = true;
    columns.push_back(column);
  }
  BrokerBoxDBGrid->SetColumns(columns);

  // A switch makes both radio buttons emit toggled, one with true and one with false. Without the
  // test each switch would open both pages in turn.
  connect(BaseRBtn, &QRadioButton::toggled, this, [this](bool on) {
    if (on) BaseRBtnClick();
  });
  connect(EDIRBtn, &QRadioButton::toggled, this, [this](bool on) {
    if (on) EDIRBtnClick();
  });
  connect(InsertBBtn, &QPushButton::clicked, this, &TCompanyFrm::InsertBBtnClick);
  connect(DeleteBBtn, &QPushButton::clicked, this, &TCompanyFrm::DeleteBBtnClick);
  connect(EDIPathSBtn, &QToolButton::clicked, this, &TCompanyFrm::EDIPathSBtnClick);
  connect(OkSBtn, &QPushButton::clicked, this, &TCompanyFrm::OkSBtnClick);
  connect(CancelSBtn, &QPushButton::clicked, this, &TCompanyFrm::CancelSBtnClick);
  // The boxes follow the grid: they are filled again when its model is reset and when a row is
  // clicked.
  connect(BrokerBoxDBGrid->GridModel(), &QAbstractItemModel::modelReset, this, &TCompanyFrm::ShowRow);
  connect(BrokerBoxDBGrid, &QAbstractItemView::clicked, this, &TCompanyFrm::ShowRow);
  PrepareForm(this);
}

// The table is a member and is destroyed before the base class deletes the child widgets, so the
// grid must let go of it here or it would keep a pointer to a dead object.
TCompanyFrm::~TCompanyFrm() { BrokerBoxDBGrid->SetDataSet(nullptr); }

// Qt sends a show event each time the dialog appears again; shown_ keeps a later one from binding
// everything anew and jumping back to the basic page.
void TCompanyFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

// Fits the form to the columns of the database and the rights of the user, then opens the basic
// page. perVan_ has to be known first because OpenPage builds its filter from it, and the boxes
// are bound before the first row is shown.
void TCompanyFrm::FormShow() {
  perVan_ = TableHasVanId("Company");
  try {
    const TableInfo& info = table_->Db()->Describe("Company");
    // These two columns may be absent from the table. Their box and label are then disabled
    // instead of being bound to a field that is not there.
    for (const char* optional : {"EMail", "EDIPath"}) {
      if (info.FieldIndex(optional) >= 0) continue;
      FieldBoxes* boxes = std::string(optional) == "EMail" ? basicBoxes_ : connectionBoxes_;
      boxes->Box(optional)->setEnabled(false);
      // For EDIPath this gives "EDIEDIPathDBEditLabel", the name AddBox gave the label: prefix,
      // field, "DBEdit" and "Label".
      const std::string label = BoxName(boxes == basicBoxes_ ? "" : "EDI", optional) + "Label";
      if (auto* caption = findChild<QLabel*>(QString::fromLatin1(label))) caption->setEnabled(false);
      if (std::string(optional) == "EDIPath") EDIPathSBtn->setEnabled(false);
    }
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // The connection page is there when this station sends EDI itself.
  EDIRBtn->setVisible(Global.EDIProgramFound || Global.EDIUseCompanyEDI);
  // A user without the right still sees the button where the station has the page, but cannot
  // switch to it.
  EDIRBtn->setEnabled(Global.Supervisor || Global.CanEDI);
  basicBoxes_->SetDataSet(table_.get());
  connectionBoxes_->SetDataSet(table_.get());
  BaseRBtn->setChecked(true);
  // setChecked emits toggled only when the state changes, so this direct call opens the page even
  // if the button was checked before. A second opening merely loads the same rows again.
  BaseRBtnClick();
  setWindowTitle(QtFromBig5(CompanyFormCaption(
      table_->Active() && !table_->IsEmpty() ? table_->FieldByName("Name").AsString() : std::string())));
}

// Switches the table to the rows of one page. The pending row is saved first, while basicPage_
// still names the page it was typed on, because PostPending picks its rule by that flag. A refusal
// returns before anything is changed, so the old rows stay loaded.
void TCompanyFrm::OpenPage(bool basic) {
  if (table_->Active() && !PostPending()) return;
  basicPage_ = basic;
  // The grid is detached before the table closes and is attached again below for the connection
  // page only; the basic page works without a grid.
  BrokerBoxDBGrid->SetDataSet(nullptr);
  table_->Close();
  SetBoundFilter(*table_, CompanyFilterOf(basic, perVan_, Global.VANID));
  if (!OpenOrReport(*table_)) return;
  Pages->setCurrentIndex(basic ? 0 : 1);
  if (!basic) BrokerBoxDBGrid->SetDataSet(table_.get());
  ShowRow();
  QLineEdit* focus = basic ? basicBoxes_->Box("Name") : connectionBoxes_->Box("Code");
  if (focus) focus->setFocus();
}

void TCompanyFrm::BaseRBtnClick() { OpenPage(true); }
void TCompanyFrm::EDIRBtnClick() { OpenPage(false); }

// Both sets are refreshed whichever page is in front, since both are bound to the same table and
// so to the same current row.
void TCompanyFrm::ShowRow() {
  basicBoxes_->Show();
  connectionBoxes_->Show();
}

bool TCompanyFrm::PostPending() {
  // A closed table or one in browse state has nothing to save, which counts as success. Callers
  // can therefore use this method as a plain gate before a move or a close.
  if (!table_->Active() || table_->State() == DataSetState::Browse) return true;
  // The first argument is true for the connection page. An empty message means that the row may be
  // saved; otherwise nothing is sent to the database and the row stays in edit.
  const std::string message = CompanyRowSaveMessage(!basicPage_, table_->FieldByName("BrokerBox").AsString(),
                                                    table_->FieldByName("BrokerID").AsString());
  if (!message.empty()) {
    ShowMessageBox(message, mtError, mbOK);
    return false;
  }
  try {
    const bool firstRow = table_->State() == DataSetState::Edit && IsFirstRowOfTable();
    table_->Post();
    if (firstRow || table_->RecNo() == 1)
      setWindowTitle(QtFromBig5(CompanyFormCaption(table_->FieldByName("Name").AsString())));
    return true;
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

// Saves the pending row first and stays on it when it is refused. The new row exists only in the
// table's insert state until a later PostPending stores it.
void TCompanyFrm::InsertBBtnClick() {
  if (!PostPending()) return;
  table_->Append();
  // The new row gets the same VANID that OpenPage hands to the filter of the page.
  if (perVan_ && table_->FindField("VANID")) table_->FieldByName("VANID").SetAsString(Global.VANID);
  BrokerBoxDBGrid->DataChanged();
  ShowRow();
  if (QLineEdit* code = connectionBoxes_->Box("Code")) code->setFocus();
}

// Tells whether the current row is the first of the whole table. Its number in table_ cannot
// answer that, because table_ holds only the filtered rows of a page. A second, unfiltered
// read-only table is opened instead and its first row is compared field by field as text; one
// difference is enough for false.
bool TCompanyFrm::IsFirstRowOfTable() {
  if (table_->IsEmpty()) return false;
  Table first("Company");
  first.SetOpenMode(OpenMode::ReadOnly);
  first.Open();
  if (first.IsEmpty()) return false;
  for (int i = 0; i < first.FieldCount(); ++i) {
    const std::string name = first.Fields(i).FieldName();
    if (first.Fields(i).AsString() != table_->FieldByName(name).AsString()) return false;
  }
  return true;
}

void TCompanyFrm::DeleteBBtnClick() {
  if (!table_->Active() || table_->IsEmpty()) return;
  // A row that was never stored is simply dropped, without a question and without the check for
  // the first row.
  if (table_->State() == DataSetState::Insert) {
    table_->Cancel();
  } else {
    // Typed changes are dropped before the comparison: IsFirstRowOfTable looks at stored values,
    // and an edited field would make the first row look like another one.
    if (table_->State() == DataSetState::Edit) table_->Cancel();
    if (IsFirstRowOfTable()) {
      ShowMessageBox(CompanyFirstRowDeleteMessage(), mtError, mbOK);
      return;
    }
    if (ShowMessageBox(Utf8ToBig5("確定要刪除這筆資料嗎 ?"), mtConfirmation, mbYes | mbNo) != mrYes) return;
    try {
      table_->Delete();
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
  }
  // Reached after a delete, a dropped insert and a delete the database refused alike, so the grid
  // and the boxes show what the table holds now.
  BrokerBoxDBGrid->DataChanged();
  ShowRow();
}

void TCompanyFrm::EDIPathSBtnClick() {
  if (!table_->Active() || !table_->FindField("EDIPath")) return;
  OpenDialogRequest request;
  // The dialog starts at the path now in the row; on an empty table both folder and name are taken
  // from an empty string.
  const std::string current = table_->IsEmpty() ? std::string() : table_->FieldByName("EDIPath").AsString();
  request.Title = Utf8ToBig5("選擇 EDI 程式資料夾及名稱");
  request.InitialFolder = FolderOfPath(current);
  request.FileName = NameOfPath(current);
  request.DefaultExtension = ".EXE";
  request.FileMustExist = true;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  // An empty path means that no file was chosen, and the row is left untouched.
  if (answer.Path.empty()) return;
  // A row already in edit or insert state takes the value as it is. The path is only set here and
  // is stored by the next PostPending.
  if (table_->State() == DataSetState::Browse) table_->Edit();
  table_->FieldByName("EDIPath").SetAsString(answer.Path);
  ShowRow();
}

// Common end of OK and Cancel. finished_ must be set first: reject() below is the override of this
// class, which would otherwise call CancelSBtnClick, and that would call Finish again without end.
void TCompanyFrm::Finish(bool ok) {
  finished_ = true;
  BrokerBoxDBGrid->SetDataSet(nullptr);
  table_->Close();
  // Done for Cancel as well, because rows posted earlier in the dialog stay stored even then.
  if (Global.EDIUseCompanyEDI) LoadCompanyEdiPaths();
  if (ok)
    accept();
  else
    reject();
}

void TCompanyFrm::OkSBtnClick() {
  // A refused row has shown its message by now. The edit is dropped, the boxes go back to the
  // stored values and the dialog stays open; a second OK finds nothing pending and goes through.
  if (!PostPending()) {
    if (table_->State() != DataSetState::Browse) table_->Cancel();
    ShowRow();
    return;
  }
  // The program-wide values come from the profile row, as the basic page shows it.
  if (!basicPage_) OpenPage(true);
  auto text = [this](const char* field) { return Big5FromQt(basicBoxes_->Box(field)->text()); };
  SetOwnCompanyValues(text("Name"), text("ShortName"), text("BusinessID"));
  Finish(true);
}

// Only the row now in edit is dropped; rows saved by earlier moves or page changes are kept.
void TCompanyFrm::CancelSBtnClick() {
  if (table_->Active() && table_->State() != DataSetState::Browse) table_->Cancel();
  Finish(false);
}

// Esc leaves as the leave button does.
void TCompanyFrm::reject() {
  // Two callers must reach the base class: Finish, which has set finished_, and
  // QDialog::closeEvent, which calls reject() on a visible dialog while closing_ is set.
  if (!finished_ && !closing_) {
    CancelSBtnClick();
    return;
  }
  QDialog::reject();
}

// Leaving by the close box saves the pending row if it can and drops it with a message if not. The
// window closes in both cases, unlike OK, which stays open after a refusal.
void TCompanyFrm::closeEvent(QCloseEvent* event) {
  if (!finished_ && table_->Active()) {
    if (!PostPending() && table_->State() != DataSetState::Browse) table_->Cancel();
    BrokerBoxDBGrid->SetDataSet(nullptr);
    table_->Close();
  }
  closing_ = true;
  QDialog::closeEvent(event);
  // Cleared again so that a later Esc takes the way of the leave button.
  closing_ = false;
}

void TCompanyFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(kCompanyHelpTopic);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
