/*
 * Edits the field map of one kind at a time: the kind list fills the row grid, and the current
 * grid row fills the boxes. rows_ holds the rows as last read or saved, while the boxes hold the
 * edit; the two are compared to find out whether something needs saving. Leaving a row, exporting,
 * importing, printing and closing all go through PostPending first, and a refused save stops the
 * step. current_ is the index into rows_, negative when there is no row. filling_ is raised while
 * code changes the list or grid, so that their signals do not start another selection.
 */
#include "edi/etrade/ui/ETradeFieldFrm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/db/DatabaseErrors.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/messages/XNoMapFields.h"
#include "edi/etrade/ETradeSettings.h"
#include "edi/etrade/FieldMapPrints.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Plain UTF-8, unlike the _b5 texts, so both dialogs convert it with Utf8ToBig5 before use.
constexpr const char* kFieldMapFilter = "文字檔 [*.TXT]|*.TXT|所有檔案|*.*";

// The text boxes of one row: column, label; numbers are shown blank for 0.
struct RowEdit {
  const char* Column;
  const char* Label;
  bool Number;
};
// Column is the key of edits_ and, with "Edit" added, the object name. ShowRow looks up every key
// of edits_ with at(), so a column added here also needs a value there, or showing a row throws;
// EditedRow needs a line too, or the typed text is lost.
constexpr RowEdit kRowEdits[] = {
    {"Mode", "訊息類別", false},  {"VYRNo", "號碼", true},   {"ItemNo", "項次", true},
    {"CName", "欄位名稱", false}, {"EName", "", false},      {"FNo", "使用欄位", false},
    {"StartPos", "位置", true},   {"DataLen", "長度", true}, {"Format", "", false},
    {"MinLen", "最短", true},     {"MaxLen", "最長", true},  {"NOs", "個欄位", true},
    {"ANo1", "變異欄位", false},  {"ANo2", "", false},       {"ANo3", "", false},
    {"ANo4", "", false},          {"ANo5", "", false},
};

// Blank or non-numeric text gives 0. Since ShowRow shows 0 as blank, an untouched number comes
// back unchanged and does not make the row look edited.
int NumberOf(const QLineEdit* edit) { return edit->text().trimmed().toInt(); }

}  // namespace

TeTradeFieldFrm::TeTradeFieldFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("eTradeFieldFrm");
  setWindowTitle(Caption("貿易便捷化傳送欄位設定"));
  setModal(true);
  BuildControls();
  // The controls must exist by now, because LoadKinds fills them. The empty name matches no kind,
  // so the first one is chosen. A database error is reported and the window still opens.
  try {
    LoadKinds({});
  } catch (const DbError& error) {
    ShowDBEngineError("eTradeField.Open", error);
  }
}

void TeTradeFieldFrm::BuildControls() {
  auto* layout = new QHBoxLayout(this);
  kindList_ = new QListWidget(this);
  kindList_->setObjectName("XNoMapQuery");
  kindList_->setToolTip(Caption("類別"));
  kindList_->setMaximumWidth(90);
  layout->addWidget(kindList_);

  auto* middle = new QVBoxLayout;
  rowGrid_ = new QTableWidget(0, 4, this);
  rowGrid_->setObjectName("XNoMapTable");
  rowGrid_->setHorizontalHeaderLabels(
      {Caption("類別"), Caption("號碼"), Caption("項次"), Caption("中  文  欄  位  名  稱")});
  rowGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rowGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  rowGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  rowGrid_->horizontalHeader()->setStretchLastSection(true);
  rowGrid_->verticalHeader()->hide();
  middle->addWidget(rowGrid_, 1);
  auto* navigator = new QHBoxLayout;
  // The move buttons pass an index that may lie outside the rows, for example -1 from the first
  // row or 5 from the last of five; ChooseRow brings it back into range.
  const struct {
    const char* Name;
    const char* Text;
    std::function<void()> Click;
  } kNavigator[] = {
      {"FirstBtn", "|<", [this] { ChooseRow(0); }},
      {"PriorBtn", "<", [this] { ChooseRow(current_ - 1); }},
      {"NextBtn", ">", [this] { ChooseRow(current_ + 1); }},
      {"LastBtn", ">|", [this] { ChooseRow(static_cast<int>(rows_.size()) - 1); }},
      {"InsertBtn", "+", [this] { InsertBtnClick(); }},
      {"DeleteBtn", "-", [this] { DeleteBtnClick(); }},
      {"PostBtn", "✓", [this] { PostBtnClick(); }},
      {"CancelBtn", "✗", [this] { CancelBtnClick(); }},
  };
  for (const auto& button : kNavigator) {
    auto* push = new QPushButton(QString::fromUtf8(button.Text), this);
    push->setObjectName(button.Name);
    connect(push, &QPushButton::clicked, this, button.Click);
    navigator->addWidget(push);
  }
  middle->addLayout(navigator);
  layout->addLayout(middle, 2);

  auto* right = new QVBoxLayout;
  auto* form = new QFormLayout;
  // One pass builds the form in the order of kRowEdits. The check boxes and the type list are
  // slipped in right after the column they follow on screen, so moving a table entry moves them
  // too.
  for (const RowEdit& edit : kRowEdits) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(edit.Column) + "Edit");
    edits_[edit.Column] = box;
    form->addRow(new QLabel(Caption(edit.Label), this), box);
    // Column is a char pointer; the std::string makes this a comparison of the text and not of
    // addresses.
    if (std::string(edit.Column) == "EName") {
      auto* check = new QCheckBox(Caption("邏輯檢查"), this);
      check->setObjectName("LogicalCheckCBox");
      switches_["LogicalCheck"] = check;
      form->addRow(check);
    }
    if (std::string(edit.Column) == "DataLen") {
      typeBox_ = new QComboBox(this);
      typeBox_->setObjectName("DTypeCBox");
      // Entry 0 is blank and stands for a type without a label; ShowRow selects it by that index,
      // so it has to stay first.
      typeBox_->addItem(QString());
      for (const FieldTypeCode& type : FieldTypeCodes()) typeBox_->addItem(QString::fromUtf8(type.Label));
      form->addRow(new QLabel(Caption("資料型態"), this), typeBox_);
    }
    if (std::string(edit.Column) == "MaxLen") {
      for (const auto& [column, label] : {std::pair{"MutiLine", "多行資料"}, std::pair{"IsM", "必要欄位"}}) {
        auto* check = new QCheckBox(Caption(label), this);
        check->setObjectName(QString::fromLatin1(column) + "CBox");
        switches_[column] = check;
        form->addRow(check);
      }
    }
  }
  // The mode comes from the chosen kind and together with the number identifies the row on
  // deletion, so it is not typed. Both read-only boxes are still read back by EditedRow and must
  // therefore be filled by ShowRow.
  edits_["Mode"]->setReadOnly(true);
  edits_["NOs"]->setReadOnly(true);
  edits_["Format"]->setPlaceholderText("Fn.m, TableName[FieldName], ee/mm/dd, /xx/xx/xx/");
  right->addLayout(form);
  bodyBox_ = new QComboBox(this);
  bodyBox_->setObjectName("BodyCBox");
  bodyBox_->addItems({"<eTrade>", "<Item>", "<Body>"});
  right->addWidget(bodyBox_);
  usersGrid_ = new QTableWidget(0, 2, this);
  usersGrid_->setObjectName("FNoQuery");
  usersGrid_->setHorizontalHeaderLabels({Caption("類別"), Caption("號碼")});
  usersGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  usersGrid_->verticalHeader()->hide();
  usersGrid_->setMaximumHeight(120);
  right->addWidget(usersGrid_);
  auto* buttons = new QHBoxLayout;
  const struct {
    const char* Name;
    const char* Text;
    std::function<void()> Click;
  } kButtons[] = {
      {"ExportBtn", "匯出格式", [this] { ExportBtnClick(); }},
      {"ImportBtn", "匯入格式", [this] { ImportBtnClick(); }},
      {"PrintBtn", "列 印 (&X)", [this] { PrintBtnClick(); }},
      {"ExitBtn", "離 開 (&X)", [this] { close(); }},
  };
  for (const auto& button : kButtons) {
    auto* push = new QPushButton(Caption(button.Text), this);
    push->setObjectName(button.Name);
    connect(push, &QPushButton::clicked, this, button.Click);
    buttons->addWidget(push);
  }
  right->addLayout(buttons);
  layout->addLayout(right, 2);

  // Clearing and refilling the list also emits this signal; without the filling_ test LoadKinds
  // would choose kinds while it is still adding them.
  connect(kindList_, &QListWidget::currentTextChanged, this, [this](const QString& kind) {
    if (!filling_) ChooseKind(Big5FromQt(kind));
  });
  // The signal also comes when only the column changes, hence the comparison with current_: moving
  // sideways within a row must not count as leaving it.
  connect(rowGrid_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (!filling_ && row != current_) ChooseRow(row);
  });
  // activated is sent for a choice by the user and not for setCurrentIndex, so putting the old
  // entry back in BodyCBoxClick does not ask the question again.
  connect(bodyBox_, &QComboBox::activated, this, [this](int choice) { BodyCBoxClick(choice); });
}

// Rereads the kinds and chooses the named one. A name that is empty or no longer listed falls back
// to the first kind, and with no kinds at all ChooseKind gets an empty name and empties the grid
// and boxes.
void TeTradeFieldFrm::LoadKinds(const std::string& select) {
  kinds_ = FieldMapKinds(LoadETradeSettings().DoSeaCargo);
  filling_ = true;
  kindList_->clear();
  for (const std::string& kind : kinds_) kindList_->addItem(QtFromBig5(kind));
  filling_ = false;
  std::string chosen = select;
  if (std::find(kinds_.begin(), kinds_.end(), chosen) == kinds_.end())
    chosen = kinds_.empty() ? std::string() : kinds_.front();
  ChooseKind(chosen);
}

// Takes the name from kinds_ by list position, so it is the original Big5 text and not one
// converted back from the screen. This relies on the list and kinds_ having the same order.
std::string TeTradeFieldFrm::CurrentKind() const {
  const int row = kindList_->currentRow();
  return row >= 0 && row < static_cast<int>(kinds_.size()) ? kinds_[static_cast<std::size_t>(row)] : "";
}

void TeTradeFieldFrm::ChooseKind(const std::string& kind) {
  if (!PostPending()) return;
  // setCurrentRow and the new row count both emit selection signals; while the flag is up they
  // cannot call back into ChooseKind or ChooseRow with rows_ half replaced.
  filling_ = true;
  const auto found = std::find(kinds_.begin(), kinds_.end(), kind);
  kindList_->setCurrentRow(found == kinds_.end() ? -1 : static_cast<int>(found - kinds_.begin()));
  rows_.clear();
  try {
    // rows_ was cleared before, so a failed read leaves an empty grid instead of the rows of the
    // previous kind.
    if (!kind.empty()) rows_ = ReadFieldMapRows(kind);
  } catch (const DbError& error) {
    ShowDBEngineError("eTradeField.Kind", error);
  }
  inserting_ = false;
  rowGrid_->setRowCount(static_cast<int>(rows_.size()));
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const FieldMapRow& row = rows_[static_cast<std::size_t>(i)];
    const QString cells[] = {QtFromBig5(row.Mode), QString::number(row.VYRNo),
                             row.ItemNo ? QString::number(row.ItemNo) : QString(), QtFromBig5(row.CName)};
    for (int column = 0; column < 4; ++column)
      rowGrid_->setItem(i, column, new QTableWidgetItem(cells[column]));
  }
  const int choice = FieldMapBodyChoice(rows_);
  // A negative result means the rows do not tell the body; the choice shown so far is then kept.
  if (choice >= 0) bodyChoice_ = choice;
  bodyBox_->setCurrentIndex(bodyChoice_);
  filling_ = false;
  // -2 is never a row index nor the -1 of "no row". ChooseRow therefore cannot take the new row
  // for the current one and return early, and it does not try to save the old boxes against the
  // new rows. With -1 an empty kind would leave the previous kind's values in the boxes.
  current_ = -2;
  ChooseRow(rows_.empty() ? -1 : 0);
}

// Makes a row current after saving the one being left. The index is first limited to the existing
// rows: with 5 rows, 5 becomes 4 and -1 becomes 0, while without rows the result is -1 and the
// boxes are blanked.
void TeTradeFieldFrm::ChooseRow(int row) {
  const int count = static_cast<int>(rows_.size());
  if (row >= count) row = count - 1;
  if (row < 0 && count > 0) row = 0;
  if (row == current_) return;
  // After a click the grid already stands on the new row. When the save is refused it is moved
  // back, so that the highlighted row and the boxes still belong together and the edit can be
  // corrected.
  if (current_ >= 0 && !PostPending()) {
    filling_ = true;
    rowGrid_->setCurrentCell(current_, 0);
    filling_ = false;
    return;
  }
  // Posting may have dropped or re-sorted rows.
  if (row >= static_cast<int>(rows_.size())) row = static_cast<int>(rows_.size()) - 1;
  current_ = row;
  filling_ = true;
  rowGrid_->setCurrentCell(row, 0);
  filling_ = false;
  ShowRow();
}

// Fills the boxes from rows_, discarding whatever was typed in them; callers that want to keep an
// edit must post it first. Without a current row a default row is shown.
void TeTradeFieldFrm::ShowRow() {
  const FieldMapRow empty;
  const FieldMapRow& row = current_ >= 0 ? rows_[static_cast<std::size_t>(current_)] : empty;
  const auto number = [](int value) { return value ? QString::number(value) : QString(); };
  const std::map<std::string, QString> values = {
      {"Mode", QtFromBig5(row.Mode)},     {"VYRNo", number(row.VYRNo)},
      {"ItemNo", number(row.ItemNo)},     {"CName", QtFromBig5(row.CName)},
      {"EName", QtFromBig5(row.EName)},   {"FNo", QtFromBig5(row.FNo)},
      {"StartPos", number(row.StartPos)}, {"DataLen", number(row.DataLen)},
      {"Format", QtFromBig5(row.Format)}, {"MinLen", number(row.MinLen)},
      {"MaxLen", number(row.MaxLen)},     {"NOs", number(row.NOs)},
      {"ANo1", QtFromBig5(row.ANo[0])},   {"ANo2", QtFromBig5(row.ANo[1])},
      {"ANo3", QtFromBig5(row.ANo[2])},   {"ANo4", QtFromBig5(row.ANo[3])},
      {"ANo5", QtFromBig5(row.ANo[4])}};
  // at() throws for a column missing in values, so the map has to cover all keys of edits_.
  for (auto& [column, edit] : edits_) edit->setText(values.at(column));
  switches_["LogicalCheck"]->setChecked(row.LogicalCheck);
  switches_["MutiLine"]->setChecked(row.MutiLine);
  switches_["IsM"]->setChecked(row.IsM);
  typeBox_->setCurrentText(QtFromBig5(FieldTypeLabel(row.DType)));
  if (FieldTypeLabel(row.DType).empty()) typeBox_->setCurrentIndex(0);
  ShowUsers();
}

// Builds a row from the boxes alone, the reverse of ShowRow. Pending compares the result with the
// stored row, so a field converted differently in the two methods would make an untouched row
// count as edited.
FieldMapRow TeTradeFieldFrm::EditedRow() const {
  FieldMapRow row;
  const auto text = [this](const char* column) { return Trim(Big5FromQt(edits_.at(column)->text())); };
  row.Mode = text("Mode");
  row.VYRNo = NumberOf(edits_.at("VYRNo"));
  row.ItemNo = NumberOf(edits_.at("ItemNo"));
  row.CName = text("CName");
  row.EName = text("EName");
  row.LogicalCheck = switches_.at("LogicalCheck")->isChecked();
  row.FNo = text("FNo");
  row.StartPos = NumberOf(edits_.at("StartPos"));
  row.DataLen = NumberOf(edits_.at("DataLen"));
  row.DType = FieldTypeOfLabel(Big5FromQt(typeBox_->currentText()));
  row.Format = text("Format");
  row.MinLen = NumberOf(edits_.at("MinLen"));
  row.MaxLen = NumberOf(edits_.at("MaxLen"));
  row.MutiLine = switches_.at("MutiLine")->isChecked();
  row.IsM = switches_.at("IsM")->isChecked();
  row.NOs = NumberOf(edits_.at("NOs"));
  // The boxes count from 1 and the array from 0: "ANo1" goes to ANo[0], "ANo5" to ANo[4].
  for (int i = 0; i < 5; ++i) row.ANo[i] = text(("ANo" + std::to_string(i + 1)).c_str());
  return row;
}

bool TeTradeFieldFrm::Pending() const {
  if (current_ < 0) return false;
  // A new row is pending even when nothing has been typed, because it exists in rows_ only;
  // leaving it means trying to save it.
  return inserting_ || !(EditedRow() == rows_[static_cast<std::size_t>(current_)]);
}

bool TeTradeFieldFrm::PostPending() {
  if (!Pending()) return true;
  FieldMapRow row = EditedRow();
  // The number the row had when it was shown goes along with the new one: changing 12 to 15 passes
  // previous 12 and a row with VYRNo 15. A new row passes 0.
  const int previous = inserting_ ? 0 : rows_[static_cast<std::size_t>(current_)].VYRNo;
  std::string error;
  if (!SaveFieldMapRow(row, previous, error)) {
    ShowMessageBox(error, mtWarning, mbOK);
    return false;
  }
  // Must be cleared before ShowRow, since ShowUsers lists nothing for a row that is still being
  // inserted. rows_ is likewise updated first, because ShowRow reads the values from there.
  inserting_ = false;
  rows_[static_cast<std::size_t>(current_)] = row;
  rowGrid_->item(current_, 1)->setText(QString::number(row.VYRNo));
  rowGrid_->item(current_, 2)->setText(row.ItemNo ? QString::number(row.ItemNo) : QString());
  rowGrid_->item(current_, 3)->setText(QtFromBig5(row.CName));
  ShowRow();
  return true;
}

bool TeTradeFieldFrm::PostBtnClick() { return PostPending(); }

void TeTradeFieldFrm::CancelBtnClick() {
  if (inserting_) {
    rows_.pop_back();
    rowGrid_->removeRow(rowGrid_->rowCount() - 1);
    inserting_ = false;
    current_ = -2;
    ChooseRow(static_cast<int>(rows_.size()) - 1);
    return;
  }
  // The stored row is untouched until a save succeeds, so filling the boxes from it again undoes
  // the edit.
  ShowRow();
}

// The edit in progress is posted first, since current_ and inserting_ can describe one pending row
// only. The new row is then added to rows_ and to the grid at the same index, which keeps the two
// in step.
void TeTradeFieldFrm::InsertBtnClick() {
  const std::string kind = CurrentKind();
  if (kind.empty() || !PostPending()) return;
  FieldMapRow row;
  row.Mode = kind;
  row.LogicalCheck = true;
  rows_.push_back(row);
  const int at = static_cast<int>(rows_.size()) - 1;
  filling_ = true;
  rowGrid_->insertRow(at);
  for (int column = 0; column < 4; ++column)
    rowGrid_->setItem(at, column, new QTableWidgetItem(column == 0 ? QtFromBig5(kind) : QString()));
  rowGrid_->setCurrentCell(at, 0);
  filling_ = false;
  // Set directly and not through ChooseRow, which would try to save the row being left; that has
  // already been done above.
  current_ = at;
  inserting_ = true;
  ShowRow();
  edits_["VYRNo"]->setFocus();
}

void TeTradeFieldFrm::DeleteBtnClick() {
  if (current_ < 0) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  if (inserting_) {
    CancelBtnClick();
    return;
  }
  try {
    // The key is taken from the stored row, not from the boxes: a number typed but not saved must
    // not decide which record is deleted.
    const FieldMapRow& row = rows_[static_cast<std::size_t>(current_)];
    DeleteFieldMapRow(row.Mode, row.VYRNo);
  } catch (const DbError& error) {
    ShowDBEngineError("eTradeField.Delete", error);
    return;
  }
  const int at = current_;
  // rows_ and the grid lose the row only after the database has, so an error above leaves the
  // display as it was.
  rows_.erase(rows_.begin() + at);
  filling_ = true;
  rowGrid_->removeRow(at);
  filling_ = false;
  current_ = -2;
  // The row that moved up takes the place of the deleted one, or the new last row if that was at
  // the end: deleting index 4 of 5 gives min(4, 3) = 3. Deleting the only row gives -1 and blank
  // boxes. As in ChooseKind, the -2 forces the refresh even when the index stays the same.
  ChooseRow(std::min(at, static_cast<int>(rows_.size()) - 1));
}

void TeTradeFieldFrm::BodyCBoxClick(int choice) {
  const std::string kind = CurrentKind();
  if (choice == bodyChoice_ || kind.empty()) return;
  // Posting comes first, so a refused edit skips the question. In both cases the list already
  // shows the new entry and has to be set back to the choice still in force.
  if (!PostPending() || ShowMessageBox("將改變本訊息的表身類別。\r\n\r\n要繼續執行嗎 ?"_b5, mtInformation,
                                       mbYes | mbNo) != mrYes) {
    bodyBox_->setCurrentIndex(bodyChoice_);
    return;
  }
  try {
    ChangeFieldMapBody(kind, FieldMapBodyLetter(choice));
  } catch (const DbError& error) {
    ShowDBEngineError("eTradeField.Body", error);
    bodyBox_->setCurrentIndex(bodyChoice_);
    return;
  }
  bodyChoice_ = choice;
  // The change was made in the database, so the rows are read again to bring the new body
  // references into rows_.
  ChooseKind(kind);
}

void TeTradeFieldFrm::ShowUsers() {
  usersGrid_->setRowCount(0);
  // A row not saved yet has no number of its own in rows_, so there is nothing to look up.
  if (current_ < 0 || inserting_) return;
  const FieldMapRow& row = rows_[static_cast<std::size_t>(current_)];
  try {
    const auto users = FieldMapRowsUsing(row.FNo, row.Mode, row.VYRNo);
    usersGrid_->setRowCount(static_cast<int>(users.size()));
    for (int i = 0; i < static_cast<int>(users.size()); ++i) {
      usersGrid_->setItem(i, 0, new QTableWidgetItem(QtFromBig5(users[static_cast<std::size_t>(i)].first)));
      usersGrid_->setItem(i, 1,
                          new QTableWidgetItem(QString::number(users[static_cast<std::size_t>(i)].second)));
    }
  } catch (const DbError&) {
    // This runs at each change of row; a failed lookup just leaves the list empty and gives no
    // message.
    usersGrid_->setRowCount(0);
  }
}

void TeTradeFieldFrm::ExportBtnClick() {
  const std::string kind = CurrentKind();
  if (kind.empty() || !PostPending()) return;
  SaveDialogRequest request;
  request.Title = "匯出 XNoMap2 的格式檔"_b5;
  request.Filter = Utf8ToBig5(kFieldMapFilter);
  request.InitialFolder = UserFilesFolder();
  // The kind is trimmed for the file name: "N5 " gives eTrade_N5A.TXT.
  request.FileName = "eTrade_" + Trim(kind) + "A.TXT";
  const std::string path = ShowSaveDialog(request);
  if (path.empty()) return;
  try {
    // Reads the rows from the database and not from rows_, which is why the pending edit had to be
    // posted before.
    const std::string text = FieldMapExportText(kind, ReadFieldMapRows(kind), Now());
    if (!WriteFileAtomically(path, text).Ok) ShowMessageBox("無法寫入 "_b5 + path, mtError, mbOK);
  } catch (const DbError& error) {
    ShowDBEngineError("eTradeField.Export", error);
  }
}

void TeTradeFieldFrm::ImportBtnClick() {
  if (!PostPending()) return;
  OpenDialogRequest request;
  request.Title = "匯入 XNoMap2 的格式檔"_b5;
  request.Filter = Utf8ToBig5(kFieldMapFilter);
  request.InitialFolder = UserFilesFolder();
  request.DefaultExtension = ".TXT";
  request.FileMustExist = true;
  const std::string path = ShowOpenDialog(request).Path;
  if (path.empty()) return;
  std::string error;
  const FieldMapImport import = ImportFieldMapFile(path, error);
  // An error text ends the import here. Refused parts of a file that could be read are only
  // reported below, and the lists are reloaded all the same.
  if (!error.empty()) {
    ShowMessageBox(error, mtWarning, mbOK);
    return;
  }
  if (const std::string refused = FieldMapRefusalText(import); !refused.empty())
    ShowMessageBox(refused, mtWarning, mbOK);
  try {
    // Shows the last kind imported, or stays with the current one when none was. The name is
    // copied before LoadKinds clears the list it comes from.
    LoadKinds(import.Kinds.empty() ? CurrentKind() : import.Kinds.back().first);
  } catch (const DbError& failure) {
    ShowDBEngineError("eTradeField.Import", failure);
  }
}

void TeTradeFieldFrm::PrintBtnClick() {
  const std::string kind = CurrentKind();
  if (kind.empty() || !PostPending()) return;
  // No does not cancel; it prints the full form.
  const bool brief = ShowMessageBox("列印簡式 ?"_b5, mtInformation, mbYes | mbNo) == mrYes;
  try {
    Report report = BuildFieldMapReport(brief);
    RowListSource rows = FieldMapReportRows(ReadFieldMapRows(kind), brief);
    QtTextMeasurer measurer;
    PreviewReport(PrepareReport(report, &rows, measurer), this);
  } catch (const DbError& error) {
    ShowDBEngineError("eTradeField.Print", error);
  }
}

void TeTradeFieldFrm::reject() { close(); }

void TeTradeFieldFrm::closeEvent(QCloseEvent* event) {
  if (!PostPending()) {
    event->ignore();
    return;
  }
  // Called after PostPending, so the last edit is already saved when it runs.
  LoadETradeFieldNumbers();
  // The event is accepted here and not passed to QDialog::closeEvent, which would call reject()
  // and through it close() again.
  event->accept();
}

}  // namespace vyr
