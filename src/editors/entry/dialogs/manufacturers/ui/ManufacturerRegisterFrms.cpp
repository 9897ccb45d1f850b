/*
 * Edits the manufacturer register in a grid and lets the user tick rows of it for a manufacturer
 * list. In the maintenance window an edit flags its row, and PostChanges turns the flagged rows
 * back into records and hands them over for writing together with the key they were last stored
 * under. Two flags steer the grid's signals: loading_ while code sets cells, removing_ while a row
 * is being dropped. The picker keeps its list entries in step with items_ by index, and coming
 * back from the maintenance window rebuilds both.
 */
#include "editors/entry/dialogs/manufacturers/ui/ManufacturerRegisterFrms.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/WordingCaption.h"
#include "editors/entry/ui/GridRowEdits.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Grid columns of the maintenance window: customer and SEQ, then the fields
// of a manufacturer row.
constexpr int kRegisterCustomerColumn = 0;
constexpr int kRegisterSeqColumn = 1;
constexpr int kRegisterFirstField = 2;
// The key a row was read with; SEQ -1 for a row not yet stored.
constexpr int kStoredCustomerRole = Qt::UserRole;
constexpr int kStoredSeqRole = Qt::UserRole + 1;
// The three roles sit on the customer cell, so column 0 of a row tells its stored key and whether
// it still has to be written.
constexpr int kChangedRole = Qt::UserRole + 2;

// A cell without an item reads as empty. The text comes back in Big5 and trimmed, so a cell of
// blanks counts as empty too.
std::string RegisterCell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item == nullptr ? std::string() : Trim(Big5FromQt(item->text()));
}

// The text after the first ".": what stays of an item when its SEQ changes.
std::string PickItemName(const std::string& text) {
  // Only the first dot splits: "12.A.B. Ltd" gives "A.B. Ltd". A text without a dot is taken
  // whole.
  const std::size_t dot = text.find('.');
  return dot == std::string::npos ? text : text.substr(dot + 1);
}

}  // namespace

TX101TWCOFrm::TX101TWCOFrm(QWidget* parent) : QDialog(parent), identityTypes_(Global.UseNX101Origin) {
  setObjectName("TX101TWCOFrm");
  setWindowTitle(Caption("產品製造廠商資料"));
  auto* layout = new QVBoxLayout(this);
  // The grid lists applicant, number and the two names; the fields of the
  // current row stand in the boxes below it (the grid keeps them in hidden
  // columns).
  QStringList titles{Caption("申 請 人"), Caption("序號"), Caption("中 文 名 稱"), Caption("英 文 名 稱")};
  // Four titles plus blanks for fields 2 and up match the column count: with 9 fields 4 + 7 = 11 =
  // 2 + 9, with 10 fields 4 + 8 = 12 = 2 + 10.
  const int fields = identityTypes_ ? 10 : 9;
  for (int field = 2; field < fields; ++field) titles << QString();
  grid_ = new QTableWidget(0, kRegisterFirstField + fields, this);
  grid_->setObjectName("ManufacturerMKGrid");
  grid_->setHorizontalHeaderLabels(titles);
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Asked once, so the grid, the boxes and the navigator's insert and delete agree for as long as
  // the window is open.
  const bool writable = RegisterWritable();
  if (!writable) grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(grid_, 1);
  // A field's number is both its index in RegisterRecord::Row and its distance from
  // kRegisterFirstField; AddRow and PostChanges count on the same mapping.
  const auto at = [](ManufacturerField field) { return kRegisterFirstField + static_cast<int>(field); };
  std::vector<GridRowEdit> edits = {
      {at(kMakerCName), "CNameEdit", "中文名稱"},
      {at(kMakerEName), "ENameEdit", "英文名稱"},
      {at(kMakerCAddress), "CAddressEdit", "中文地址"},
      {at(kMakerEAddress), "EAddressEdit", "英文地址"},
      {at(kMakerCode), "CodeEdit", identityTypes_ ? "    統一編號" : "工廠登記編號"},
      {at(kMakerTelNo), "TelNoEdit", "電話號碼"},
      {at(kMakerFaxNo), "FaxNoEdit", "傳真號碼"},
      {at(kMakerEMail), "EmailEdit", "電子郵箱"},
      {at(kMakerMaster), "MasterEdit", "主要製造商 (Y/N)"},
  };
  if (identityTypes_) edits.push_back({at(kMakerTypeCode), "TypeCodeEdit", "身分識別碼"});
  rowEdits_ = new GridRowEdits(this, grid_, edits, kRegisterFirstField + 2);
  rowEdits_->SetReadOnly(!writable);
  layout->addWidget(rowEdits_);
  auto* buttons = new QHBoxLayout;
  // Moves post the row left; insert and delete need the database right.
  navigator_ = new GridRowNavigator(this, "ManufacturerDBNavigator", grid_,
                                    writable ? std::function<void()>([this] { InsertRow(); }) : nullptr,
                                    writable ? std::function<void()>([this] { DeleteRow(); }) : nullptr,
                                    [this] { rowEdits_->ShowRow(); });
  // Called without a row, so the post button writes every changed row and not just the current
  // one.
  if (auto* post = navigator_->findChild<QToolButton*>("NavPost"))
    connect(post, &QToolButton::clicked, this, [this] { PostChanges(); });
  // A new row that cancel drops is left without being written.
  if (auto* cancel = navigator_->findChild<QToolButton*>("NavCancel")) {
    connect(cancel, &QToolButton::pressed, this, [this] { removing_ = true; });
    connect(cancel, &QToolButton::clicked, this, [this] { removing_ = false; });
  }
  QPushButton* exit = CaptionButton(this, "ExitBtn", "離 開 (&X)", false);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(navigator_);
  buttons->addStretch();
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  // Setting the flag raises itemChanged again for the first cell. That second call stores the
  // value already there, which Qt ignores without a signal, so the recursion ends.
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (loading_) return;
    QTableWidgetItem* first = grid_->item(item->row(), 0);
    if (first != nullptr) first->setData(kChangedRole, true);
  });
  // A row is written as soon as the cursor leaves it.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
    // previousRow is -1 when the grid had no current cell. The result is not needed here: a
    // refused row keeps its changed flag and is tried again by the next full post or on closing.
    if (previousRow >= 0 && previousRow != row && !removing_) PostChanges(previousRow);
  });
  Load();
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, kRegisterFirstField);
  resize(860, 480);
}

// The two name columns share what the applicant and number leave.
void TX101TWCOFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The names share the room 256 to 280, which add up to 536. A grid 728 wide leaves 536, so the
  // columns get 256 and 280; one narrower than 192 gives both zero instead of a negative width.
  const int room = std::max(grid_->width() - 192, 0);
  grid_->setColumnWidth(kRegisterFirstField + static_cast<int>(kMakerCName), room * 256 / 536);
  grid_->setColumnWidth(kRegisterFirstField + static_cast<int>(kMakerEName), room * 280 / 536);
}

void TX101TWCOFrm::Load() {
  // Putting items into the grid raises itemChanged. Without loading_ each row read would be
  // flagged as changed and written back when the cursor left it.
  loading_ = true;
  grid_->setRowCount(0);
  for (const RegisterRecord& record : ReadRegisterRecords()) AddRow(record, true);
  loading_ = false;
}

// Callers hold loading_ around this. A row that is not stored gets SEQ -1 as its key and starts
// out changed, so it is written even if the user types nothing. The key is kept apart from the
// cell texts because both the customer and the number can be edited.
void TX101TWCOFrm::AddRow(const RegisterRecord& record, bool stored) {
  const int row = grid_->rowCount();
  grid_->insertRow(row);
  auto* customer = new QTableWidgetItem(QtFromBig5(record.Customer));
  customer->setData(kStoredCustomerRole, QtFromBig5(record.Customer));
  customer->setData(kStoredSeqRole, stored ? record.Seq : -1);
  customer->setData(kChangedRole, !stored);
  grid_->setItem(row, kRegisterCustomerColumn, customer);
  grid_->setItem(row, kRegisterSeqColumn, new QTableWidgetItem(QString::number(record.Seq)));
  for (int column = kRegisterFirstField; column < grid_->columnCount(); ++column)
    grid_->setItem(
        row, column,
        new QTableWidgetItem(QtFromBig5(record.Row[static_cast<std::size_t>(column - kRegisterFirstField)])));
}

// Goes through the rows from the top and stops at the first refusal: rows already written stay
// written, while the refused one and those after it keep their flags. With nothing changed it
// returns true.
bool TX101TWCOFrm::PostChanges(int onlyRow) {
  for (int row = 0; row < grid_->rowCount(); ++row) {
    if (onlyRow >= 0 && row != onlyRow) continue;
    QTableWidgetItem* key = grid_->item(row, kRegisterCustomerColumn);
    if (key == nullptr || !key->data(kChangedRole).toBool()) continue;
    RegisterRecord record;
    record.Customer = RegisterCell(grid_, row, kRegisterCustomerColumn);
    const std::string seq = RegisterCell(grid_, row, kRegisterSeqColumn);
    // Digits only, so an empty cell, "1a" and "-1" are refused; -1 has to stay free as the mark of
    // a row not yet stored. The cursor goes to the faulty cell, and if that means leaving another
    // row, the cursor handler posts that row on its own.
    if (seq.empty() || seq.find_first_not_of("0123456789") != std::string::npos) {
      grid_->setCurrentCell(row, kRegisterSeqColumn);
      ShowMessageBox("序號必須是數字 !"_b5, mtWarning, mbOK);
      return false;
    }
    record.Seq = std::stoi(seq);
    for (int column = kRegisterFirstField; column < grid_->columnCount(); ++column)
      record.Row[static_cast<std::size_t>(column - kRegisterFirstField)] = RegisterCell(grid_, row, column);
    // The old key goes along with the new values, since the cells may already show another
    // customer or number.
    const std::string oldCustomer = Big5FromQt(key->data(kStoredCustomerRole).toString());
    if (!WriteRegisterRecord(oldCustomer, key->data(kStoredSeqRole).toInt(), record)) return false;
    // Clearing the flag raises itemChanged, whose handler would set it straight back to true;
    // loading_ prevents that. The key moves on only after a successful write, so a refused row can
    // still be matched to its stored record.
    loading_ = true;
    key->setData(kStoredCustomerRole, QtFromBig5(record.Customer));
    key->setData(kStoredSeqRole, record.Seq);
    key->setData(kChangedRole, false);
    loading_ = false;
  }
  return true;
}

void TX101TWCOFrm::InsertRow() {
  // Pending rows are written first, and a refused one stops the insert with the cursor left on the
  // problem.
  if (!PostChanges()) return;
  RegisterRecord record;
  // The new row has no customer yet, so the number is the next one for the empty customer.
  record.Seq = NextRegisterSeq("");
  record.Row[kMakerMaster] = "N";
  loading_ = true;
  AddRow(record, false);
  loading_ = false;
  grid_->setCurrentCell(grid_->rowCount() - 1, kRegisterFirstField);
}

void TX101TWCOFrm::DeleteRow() {
  const int row = grid_->currentRow();
  if (row < 0) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  const QTableWidgetItem* key = grid_->item(row, kRegisterCustomerColumn);
  // The stored key is used and not the cell texts, which may hold edits never written. A row with
  // SEQ -1 exists only in the grid and needs no database delete; if the delete fails, the row
  // stays visible.
  const int seq = key->data(kStoredSeqRole).toInt();
  if (seq >= 0 && !DeleteRegisterRecord(Big5FromQt(key->data(kStoredCustomerRole).toString()), seq)) return;
  // Removing the current row moves the cursor, and the cursor handler would then post the row
  // being deleted. If it was new or changed, that would write it into the register again.
  removing_ = true;
  grid_->removeRow(row);
  removing_ = false;
}

// Closing writes a pending change; a refused one keeps the window open.
void TX101TWCOFrm::done(int result) {
  // Esc and the title bar's close button reach done() through reject(), so they write pending rows
  // as well.
  if (!PostChanges()) return;
  QDialog::done(result);
}

TX101ListFrm::TX101ListFrm(const std::string& applicantCode, QWidget* parent)
    : QDialog(parent), applicant_(applicantCode) {
  setObjectName("TX101ListFrm");
  setWindowTitle(Caption("產品製造廠商資料"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName("CodeCLBox");
  layout->addWidget(list_);
  auto* boxes = new QHBoxLayout;
  chinese_ = new QCheckBox(Caption("中文"), this);
  chinese_->setObjectName("ChineseCBox");
  chinese_->setToolTip(Caption("轉出中文名稱及地址"));
  chinese_->setChecked(true);
  english_ = new QCheckBox(Caption("英文"), this);
  english_->setObjectName("EnglishCBox");
  english_->setToolTip(Caption("轉出英文名稱及地址"));
  english_->setChecked(true);
  boxes->addWidget(chinese_);
  boxes->addWidget(english_);
  boxes->addStretch();
  layout->addLayout(boxes);
  auto* buttons = new QHBoxLayout;
  QPushButton* all = CaptionButton(this, "SelAllBtn", "全 選 (&A)", false);
  connect(all, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < list_->count(); ++i) list_->item(i)->setCheckState(Qt::Checked);
  });
  QPushButton* edit = CaptionButton(this, "EditBtn", "編 輯 (&E)", false);
  edit->setEnabled(RegisterWritable());
  connect(edit, &QPushButton::clicked, this, &TX101ListFrm::EditRegister);
  QPushButton* ok = CaptionButton(this, "OKBtn", "確 定 (&O)");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(all);
  buttons->addWidget(edit);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // The first filling has no names to remember, so all items start unticked.
  Fill({});
  resize(480, 380);
}

void TX101ListFrm::Fill(const std::vector<std::string>& tickedNames) {
  // items_ and list_ are replaced together and keep the same order; EditRegister and PickedRows
  // use the list index to reach into items_.
  items_ = RegisterPickList(applicant_);
  list_->clear();
  // This copy is used up as ticks are given out. With two items named "ABC" and one of them ticked
  // before, the first gets the tick and the second stays empty; without the erase both would be
  // ticked.
  std::vector<std::string> ticks = tickedNames;
  for (const RegisterPickItem& pick : items_) {
    auto* item = new QListWidgetItem(QtFromBig5(pick.Text), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The first item of a remembered name takes its tick.
    auto ticked = std::find(ticks.begin(), ticks.end(), PickItemName(pick.Text));
    item->setCheckState(ticked != ticks.end() ? Qt::Checked : Qt::Unchecked);
    if (ticked != ticks.end()) ticks.erase(ticked);
  }
}

void TX101ListFrm::EditRegister() {
  // Names are remembered because SEQ numbers and positions may change in the maintenance window. A
  // row renamed or deleted there loses its tick.
  std::vector<std::string> ticked;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->checkState() == Qt::Checked)
      ticked.push_back(PickItemName(items_[static_cast<std::size_t>(i)].Text));
  TX101TWCOFrm maintenance(this);
  maintenance.exec();
  // Filled again whatever exec() returned, because the maintenance window writes rows while it is
  // still open.
  Fill(ticked);
}

std::vector<ManufacturerRow> TX101ListFrm::PickedRows() const {
  // Collected in list order; with no ticks the reader is handed an empty selection.
  std::vector<RegisterPickItem> chosen;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->checkState() == Qt::Checked) chosen.push_back(items_[static_cast<std::size_t>(i)]);
  return ReadPickedRegisterRows(chosen, chinese_->isChecked(), english_->isChecked());
}

}  // namespace vyr
