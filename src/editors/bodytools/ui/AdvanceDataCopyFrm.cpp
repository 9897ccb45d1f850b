/*
 * Runs a two-grid dialog that copies rows from a source table into the target table of the same
 * name and lets the user edit, insert and delete target rows and choose the columns shown.
 * OpenCopyTables opens both tables for one kind; row copies and edits go straight into the tables,
 * and ShowTables then redraws both grids after copies and row changes. The state for undo is kept
 * before the target changes, and modified_ tells Cancel that there is something to put back. OK
 * and Cancel both close the tables first, then save or restore, and clear the source folder.
 */
#include "editors/bodytools/ui/AdvanceDataCopyFrm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <tuple>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/db/DatabaseErrors.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "editors/bodytools/AdvanceDataCopy.h"
#include "editors/bodytools/CopyGridColumns.h"
#include "editors/bodytools/ui/SelectItemFrm.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/colors/ui/ColorSamples.h"

namespace vyr {

using namespace literals;

namespace {

// The literals are UTF-8 while LocalizeWording is given Big5, so the text is converted before it
// and again for Qt.
QString CopyWording(const char* text) { return QtFromBig5(LocalizeWording(Utf8ToBig5(text))); }

}  // namespace

TAdvanceDataCopyFrm::TAdvanceDataCopyFrm(AdvanceDataCopyDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  setObjectName("AdvanceDataCopyFrm");
  auto* layout = new QVBoxLayout(this);

  auto* kinds = new QHBoxLayout;
  // The position in these arrays is the kind number, 0 to 3, that OpenCopyTables and the source
  // titles in ShowTables use; all of them must keep the same order.
  const char* kindNames[] = {"ToItemRBtn", "ToPakgRBtn", "ToeTradeRBtn", "ToBodyRBtn"};
  const char* kindCaptions[] = {"發票", "裝箱單", "eTrade", "其他表單"};
  for (int kind = 0; kind < 4; ++kind) {
    kindBtns_[static_cast<std::size_t>(kind)] = new QRadioButton(CopyWording(kindCaptions[kind]), this);
    kindBtns_[static_cast<std::size_t>(kind)]->setObjectName(kindNames[kind]);
    kinds->addWidget(kindBtns_[static_cast<std::size_t>(kind)]);
  }
  kinds->addSpacing(20);
  auto* toBottom = new QRadioButton(CopyWording("拷貝至底部"), this);
  toBottom->setObjectName("ToBottomRBtn");
  toBottom->setChecked(true);
  toCurrentBtn_ = new QRadioButton(CopyWording("拷貝至目前位置"), this);
  toCurrentBtn_->setObjectName("ToCurrentRBtn");
  // Radio buttons exclude each other among siblings of one parent. The position pair therefore
  // gets a parent of its own; directly under the dialog, choosing a position would clear the
  // chosen kind.
  auto* positions = new QWidget(this);
  auto* positionLayout = new QHBoxLayout(positions);
  positionLayout->addWidget(toBottom);
  positionLayout->addWidget(toCurrentBtn_);
  kinds->addWidget(positions);
  notSpaceBox_ = new QCheckBox(CopyWording("不拷貝空白行"), this);
  notSpaceBox_->setObjectName("NotSpaceCBox");
  kinds->addWidget(notSpaceBox_);
  notReadOnlyBox_ = new QCheckBox(CopyWording("目的檔可編輯"), this);
  notReadOnlyBox_->setObjectName("NotReadOnlyCBox");
  notReadOnlyBox_->setToolTip(CopyWording("目的檔可編輯"));
  kinds->addWidget(notReadOnlyBox_);
  kinds->addStretch();
  layout->addLayout(kinds);

  auto* buttons = new QHBoxLayout;
  const auto button = [this, buttons](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(CopyWording(caption), this);
    b->setObjectName(name);
    b->setToolTip(CopyWording(hint));
    // Keeps focus on one of these buttons from making it the default, so that Enter goes to the OK
    // button set below.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  auto* oneSelection = button("OneSelectionSBtn", "<<", "傳已選擇的來源檔資料至目的檔");
  auto* doAll = button("DoAllSBtn", "<<<", "傳全部的來源檔資料至目的檔");
  auto* byNo = button("CopyByNoSBtn", "No", "以指定項次號碼的方式拷貝");
  entryBtn_ = button("EntrySBtn", "表頭尾", "拷貝表頭尾資料");
  auto* insertRow = button("InsertSBtn", "+", "增加空白行");
  deleteBtn_ = button("DeleteSBtn", "-", "刪除");
  // The source grid's rows live in a copy of the source file that is never
  // saved: blank rows there only help line the two grids up.
  auto* srcInsertRow = button("SrcInsertSBtn", "+", "增加空白行(不會更改來源檔內容)");
  auto* srcDeleteRow = button("SrcDeleteSBtn", "-", "刪除(不會更改來源檔內容)");
  buttons->addStretch();
  auto* ok = button("OKSBtn", "確 定(O)", "");
  auto* cancel = button("CancelSBtn", "取 消(X)", "");
  ok->setDefault(true);
  layout->addLayout(buttons);

  auto* splitter = new QSplitter(this);
  splitter->setObjectName("DataSplitter");
  // Pointers to the members let one loop body build both sides, the target on the left and the
  // source on the right. The six columns are only a start; ShowRows sets the real number.
  for (auto [grid, title, titleName] : {std::tuple{&objGrid_, &objTitle_, "ObjTitlePanel"},
                                        std::tuple{&srcGrid_, &srcTitle_, "SrcTitlePanel"}}) {
    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    *title = new QLabel(side);
    (*title)->setObjectName(titleName);
    (*title)->setAlignment(Qt::AlignCenter);
    sideLayout->addWidget(*title);
    *grid = new QTableWidget(0, 6, side);
    (*grid)->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (*grid)->setSelectionBehavior(QAbstractItemView::SelectRows);
    sideLayout->addWidget(*grid, 1);
    splitter->addWidget(side);
  }
  objGrid_->setObjectName("ObjDBGrid");
  objGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  srcGrid_->setObjectName("SrcDBGrid");
  srcGrid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(splitter, 1);

  // The target grid's pop-up menu, with the twins of the two check boxes.
  auto* menu = new QMenu(this);
  menu->setObjectName("ObjPopupMenu");
  const auto item = [this, menu](const char* name, const char* caption) {
    QAction* action = menu->addAction(CopyWording(caption));
    action->setObjectName(name);
    return action;
  };
  QAction* notSpaceItem = item("NotSpaceMenuItem", "不拷貝空白行");
  notReadOnlyItem_ = item("NotReadOnlyMenuItem", "目的檔可編輯");
  for (QAction* twin : {notSpaceItem, notReadOnlyItem_}) twin->setCheckable(true);
  menu->addSeparator();
  connect(item("AddFielMenuItem", "增加欄位"), &QAction::triggered, this,
          &TAdvanceDataCopyFrm::AddFielMenuItemClick);
  connect(item("ReplaceFieldmenuItem", "替換欄位"), &QAction::triggered, this,
          &TAdvanceDataCopyFrm::ReplaceFieldmenuItemClick);
  connect(item("DefaultFieldMenuItem", "還原為預設欄位"), &QAction::triggered, this,
          &TAdvanceDataCopyFrm::DefaultFieldMenuItemClick);
  objGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(objGrid_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(objGrid_->viewport()->mapToGlobal(at)); });
  // The box and its menu twin set each other. This ends after one round, because toggled is sent
  // only when the state really changes.
  connect(notSpaceBox_, &QCheckBox::toggled, notSpaceItem, &QAction::setChecked);
  connect(notSpaceItem, &QAction::toggled, notSpaceBox_, &QCheckBox::setChecked);
  connect(notReadOnlyBox_, &QCheckBox::toggled, this, &TAdvanceDataCopyFrm::NotReadOnlyCBoxClick);
  connect(notReadOnlyItem_, &QAction::toggled, notReadOnlyBox_, &QCheckBox::setChecked);
  // The clicked section number can be used as an index into targetColumns_, because
  // ObjDBGridColumnMoved brings the two back into step after a drag.
  connect(objGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { PickCopyColumns(column, true); });
  // A dragged title moves its column; the drag is no title click.
  objGrid_->horizontalHeader()->setSectionsMovable(true);
  connect(objGrid_->horizontalHeader(), &QHeaderView::sectionMoved, this,
          &TAdvanceDataCopyFrm::ObjDBGridColumnMoved);
  connect(objGrid_, &QTableWidget::itemChanged, this, &TAdvanceDataCopyFrm::ObjCellChanged);
  connect(insertRow, &QPushButton::clicked, this, &TAdvanceDataCopyFrm::InsertSBtnClick);
  connect(deleteBtn_, &QPushButton::clicked, this, &TAdvanceDataCopyFrm::DeleteSBtnClick);
  connect(srcInsertRow, &QPushButton::clicked, this, &TAdvanceDataCopyFrm::SrcInsertSBtnClick);
  connect(srcDeleteRow, &QPushButton::clicked, this, &TAdvanceDataCopyFrm::SrcDeleteSBtnClick);

  connect(oneSelection, &QPushButton::clicked, this, &TAdvanceDataCopyFrm::OneSelectionSBtnClick);
  connect(doAll, &QPushButton::clicked, this, &TAdvanceDataCopyFrm::DoAllSBtnClick);
  connect(byNo, &QPushButton::clicked, this, &TAdvanceDataCopyFrm::CopyByNoSBtnClick);
  connect(entryBtn_, &QPushButton::clicked, this, &TAdvanceDataCopyFrm::EntrySBtnClick);
  connect(ok, &QPushButton::clicked, this, &TAdvanceDataCopyFrm::OKSBtnClick);
  connect(cancel, &QPushButton::clicked, this, &TAdvanceDataCopyFrm::CancelSBtnClick);

  // The source must be prepared before OpenCopyTables opens a table in its folder. opened_ tells
  // RunAdvanceDataCopyForm whether the dialog can be shown at all.
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.FormShow",
                        [&] { opened_ = PrepareAdvanceCopySource(dialog_.SourceFile); });
  entryBtn_->setVisible(!dialog_.SourceFile.empty());
  setWindowTitle(dialog_.SourceFile.empty()
                     ? CopyWording("視窗選擇式拷貝")
                     : CopyWording("進階資料檔拷貝 ( 來源檔名稱 : ") + QtFromBig5(dialog_.SourceFile) + " )");
  // A starting kind outside 0 to 3 becomes 0, which keeps the button index in range.
  kind_ = dialog_.InitialKind >= 0 && dialog_.InitialKind <= 3 ? dialog_.InitialKind : 0;
  if (opened_) {
    kindBtns_[static_cast<std::size_t>(kind_)]->setChecked(true);
    OpenCopyTables(kind_);
  }
  // Connected only after the first button is checked, so the tables are not opened twice at the
  // start. Switching kinds sends toggled from the button going off as well, hence the test of on.
  for (int kind = 0; kind < 4; ++kind)
    connect(kindBtns_[static_cast<std::size_t>(kind)], &QRadioButton::toggled, this, [this, kind](bool on) {
      if (on) OpenCopyTables(kind);
    });
  resize(1000, 600);
  PrepareForm(this);
}

// Defined here, where Table is a complete type, as destroying the owned tables requires.
TAdvanceDataCopyFrm::~TAdvanceDataCopyFrm() = default;

// Replaces both tables by those of the kind; assigning the new pointers destroys the old ones. The
// column lists are worked out from the opened tables, so Open comes first. TargetCopyColumns
// applies to the target alone, while the source gets the default columns.
void TAdvanceDataCopyFrm::OpenCopyTables(int kind) {
  kind_ = kind;
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.OpenCopyTables", [&] {
    const std::string name = AdvanceCopyTable(kind);
    target_ = std::make_unique<Table>(name, Global.WorkDataPath);
    target_->Open();
    source_ = std::make_unique<Table>(name, Global.WorkSourcePath);
    source_->Open();
    targetColumns_ = TargetCopyColumns(kind, *target_);
    sourceColumns_ = DefaultCopyColumns(kind, *source_);
  });
  ShowTables(1);
}

// Fills a grid from the whole table, one grid row per record in table order, so grid row r is
// record r + 1. The walk leaves the table at its end; code that works on a particular record must
// set the record number again.
void TAdvanceDataCopyFrm::ShowRows(QTableWidget* grid, Table& table, const FileMgrGridColumns& columns,
                                   bool source) {
  grid->clearContents();
  grid->setColumnCount(static_cast<int>(columns.size()));
  grid->setRowCount(table.RecordCount());
  std::vector<Field*> fields;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const FileMgrGridColumn& column = columns[c];
    Field* field = column.FieldName.empty() ? nullptr : table.FindField(column.FieldName);
    fields.push_back(field);
    const int at = static_cast<int>(c);
    grid->setHorizontalHeaderItem(at, new QTableWidgetItem(QtFromBig5(LocalizeWording(column.Title))));
    // A column without a matching field is hidden rather than left out, so that grid columns and
    // entries of the column list keep the same index.
    grid->setColumnHidden(at, field == nullptr || !column.Visible);
    if (column.Width > 0) grid->setColumnWidth(at, column.Width);
  }
  // Only the source is asked for FA; where the field is missing, no row is coloured.
  Field* mark = source ? table.FindField("FA") : nullptr;
  int row = 0;
  for (table.First(); !table.Eof(); table.Next(), ++row) {
    const bool taken = mark != nullptr && mark->AsBoolean();
    for (std::size_t c = 0; c < fields.size(); ++c) {
      auto* cell = new QTableWidgetItem(fields[c] != nullptr ? QtFromBig5(fields[c]->AsString()) : QString());
      if (taken) {
        cell->setBackground(QtColor(Global.SysGridDoneColor));
        cell->setForeground(Qt::black);
      }
      grid->setItem(row, static_cast<int>(c), cell);
    }
  }
}

// Reloads both grids and then makes targetRow, counted from 1, the current target row. A number
// outside the grid, such as 0, sets none. Does nothing until both tables are open.
void TAdvanceDataCopyFrm::ShowTables(int targetRow) {
  if (!target_ || !source_ || !target_->Active() || !source_->Active()) return;
  // Must be read before the refill, because clearing a grid's contents also clears its current
  // cell and selection.
  const int sourceRow = srcGrid_->currentRow();
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.ShowTables", [&] {
    target_->Refresh();
    source_->Refresh();
    // Filling cells sends itemChanged, which would reach ObjCellChanged and write each text back
    // as if the user had typed it.
    const QSignalBlocker quiet(objGrid_);
    ShowRows(objGrid_, *target_, targetColumns_, false);
    ShowRows(srcGrid_, *source_, sourceColumns_, true);
  });
  if (targetRow >= 1 && targetRow <= objGrid_->rowCount()) objGrid_->setCurrentCell(targetRow - 1, 0);
  // NoUpdate moves the current cell without selecting it. After a redraw no source row is
  // selected, so the next copy of selected rows needs a fresh selection.
  if (sourceRow >= 0 && sourceRow < srcGrid_->rowCount())
    srcGrid_->setCurrentCell(sourceRow, 0, QItemSelectionModel::NoUpdate);
  const char* const sourceTitles[] = {"發票/報關資料", "裝箱單資料", "eTrade 資料", "Body 資料"};
  const char* sourceTitle = sourceTitles[std::clamp(kind_, 0, 3)];
  objTitle_->setText(CopyWording(kind_ == 1 ? "裝箱單資料" : "發票/報關資料"));
  if (dialog_.SourceFile.empty())
    srcTitle_->setText(CopyWording(sourceTitle) + CopyWording("(來源)"));
  else
    srcTitle_->setText(CopyWording("來源檔的") + CopyWording(sourceTitle) + " (" +
                       QtFromBig5(NameOfPath(dialog_.SourceFile)) + ")");
}

void TAdvanceDataCopyFrm::OneSelectionSBtnClick() {
  // The set puts the record numbers, counted from 1, in ascending order whatever the order of
  // clicking: rows picked as 5, 2, 3 are copied as 2, 3, 5.
  std::set<int> rows;
  for (const QModelIndex& index : srcGrid_->selectionModel()->selectedRows()) rows.insert(index.row() + 1);
  if (rows.empty()) {
    ShowMessageBox("請先選擇要傳的資料。"_b5, mtWarning, mbOK);
    return;
  }
  if (!target_ || !source_) return;
  AdvanceCopyOptions options{toCurrentBtn_->isChecked(), notSpaceBox_->isChecked()};
  // The copy goes before the row the target grid stands on.
  if (objGrid_->currentRow() >= 0 && objGrid_->currentRow() < target_->RecordCount())
    target_->SetRecNo(objGrid_->currentRow() + 1);
  int show = 1;
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.OneSelectionSBtnClick", [&] {
    // Undo state first, then the flag, then the copy: a copy that breaks off halfway already
    // counts as a change, and Cancel will put the target back.
    KeepAdvanceCopyUndo(kind_);
    modified_ = true;
    AdvanceDataCopier copier(*target_, *source_, kind_);
    show = copier.CopySelected(std::vector<int>(rows.begin(), rows.end()), options);
  });
  ShowTables(show);
}

void TAdvanceDataCopyFrm::DoAllSBtnClick() {
  if (!target_ || !source_) return;
  AdvanceCopyOptions options{toCurrentBtn_->isChecked(), notSpaceBox_->isChecked()};
  // ShowRows left the table at its end, so the record is set from the grid again. With no current
  // row the index is -1 and the table's position stays as it is.
  if (objGrid_->currentRow() >= 0 && objGrid_->currentRow() < target_->RecordCount())
    target_->SetRecNo(objGrid_->currentRow() + 1);
  int show = 1;
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.DoAllSBtnClick", [&] {
    KeepAdvanceCopyUndo(kind_);
    modified_ = true;
    AdvanceDataCopier copier(*target_, *source_, kind_);
    show = copier.CopyAll(options);
  });
  ShowTables(show);
}

// Copies ranges of item numbers entered in a second dialog. byNumber_ is a member, so its lines
// are handed to that dialog again next time, while the blank-row choice is taken afresh from the
// check box.
void TAdvanceDataCopyFrm::CopyByNoSBtnClick() {
  if (!target_ || !source_) return;
  const int current = objGrid_->currentRow() + 1;
  byNumber_.SkipBlankRows = notSpaceBox_->isChecked();
  if (ShowItemCopyDialog(byNumber_) != kDialogOK) return;
  AdvanceCopyOptions options{toCurrentBtn_->isChecked(), notSpaceBox_->isChecked()};
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.CopyByNoSBtnClick", [&] {
    KeepAdvanceCopyUndo(kind_);
    AdvanceDataCopier copier(*target_, *source_, kind_);
    // Set once before the first line; the later ranges and copies go on from wherever the copier
    // has left the target.
    if (current >= 1 && current <= target_->RecordCount()) target_->SetRecNo(current);
    for (const ItemCopyLine& line : byNumber_.Lines) {
      // First 3, Last 5 and Copies 2 copies items 3 to 5 twice, and Copies 0 counts as one. A line
      // with First 0, or with Last before First, is skipped; if all are skipped, modified_ is not
      // set here.
      if (line.First <= 0 || line.Last < line.First) continue;
      modified_ = true;
      for (int copy = 0; copy < std::max(line.Copies, 1); ++copy)
        copier.CopyItemsByNumber(line.First, line.Last, byNumber_.SkipBlankRows, options);
    }
  });
  ShowTables(current);
}

void TAdvanceDataCopyFrm::EntrySBtnClick() {
  if (dialog_.SourceFile.empty()) return;
  // The header copy leaves the modified flag alone: after it alone Cancel
  // neither asks nor takes the header back; after a later copy it does both.
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.EntrySBtnClick", [this] {
    CopyAdvanceHeaderEntries();
    // The editor's header table is optional; when open, it is refreshed to show the entries just
    // copied.
    if (dialog_.EntryTable != nullptr && dialog_.EntryTable->Active()) dialog_.EntryTable->Refresh();
  });
}

void TAdvanceDataCopyFrm::OKSBtnClick() {
  // Both table objects go before the save and the clearing of the source folder, so that neither
  // still holds its files open.
  target_.reset();
  source_.reset();
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.OKSBtnClick", [] { SaveWorkFileToDBD(); });
  ClearWorkFolder(Global.WorkSourcePath);
  modified_ = false;
  accept();
}

void TAdvanceDataCopyFrm::CancelSBtnClick() {
  // Asked before anything is closed, so answering No leaves the dialog just as it was.
  if (modified_) {
    const std::string question = "更改了資料但沒有存檔，"_b5 + "\r\n" + "確定要取消並離開嗎 ?"_b5;
    if (ShowMessageBox(question, mtConfirmation, mbYes | mbNo) != mrYes) return;
  }
  target_.reset();
  source_.reset();
  if (modified_) {
    // The editor's body is closed while its table is put back.
    DataSet* body = dialog_.BodyTable != nullptr && dialog_.BodyTable->Active() ? dialog_.BodyTable : nullptr;
    DataSet* entry =
        dialog_.EntryTable != nullptr && dialog_.EntryTable->Active() ? dialog_.EntryTable : nullptr;
    // Closing the table loses its position. The row number is kept and set again only if the
    // restored table still has that many rows.
    const int row = body != nullptr ? body->RecNo() : 0;
    RunWithDBErrorHandler("TAdvanceDataCopyFrm.CancelSBtnClick", [&] {
      for (DataSet* table : {body, entry})
        if (table != nullptr) table->Close();
      RestoreAdvanceCopyUndo();
      if (entry != nullptr) entry->Open();
      if (body != nullptr) {
        body->Open();
        if (row >= 1 && row <= body->RecordCount()) body->SetRecNo(row);
      }
    });
  }
  ClearWorkFolder(Global.WorkSourcePath);
  modified_ = false;
  // Called with its class name on purpose: this class's own reject() leads back here and would
  // recurse without end.
  QDialog::reject();
}

// Switches cell editing on or off for the target grid. While editing is on, single cells are
// selected instead of whole rows. Setting the menu item that called this changes nothing, so the
// two do not loop.
void TAdvanceDataCopyFrm::NotReadOnlyCBoxClick(bool editable) {
  notReadOnlyItem_->setChecked(editable);
  objGrid_->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
  objGrid_->setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

// Call this before the target is touched: undo state kept after the change would already contain
// it.
void TAdvanceDataCopyFrm::MarkTargetChanged() {
  KeepAdvanceCopyUndo(kind_);
  modified_ = true;
}

// Writes one cell typed by the user into its record. Grid row and column give the record number
// and the column entry directly. The grid is not redrawn, so the cell shows the typed text until
// the next ShowTables.
void TAdvanceDataCopyFrm::ObjCellChanged(QTableWidgetItem* cell) {
  if (!target_ || cell == nullptr) return;
  const auto column = static_cast<std::size_t>(cell->column());
  if (column >= targetColumns_.size() || cell->row() >= target_->RecordCount()) return;
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.ObjTableAfterPost", [&] {
    Field* field = target_->FindField(targetColumns_[column].FieldName);
    // Leaves before MarkTargetChanged, so a column without a field does not count as a change.
    if (field == nullptr) return;
    MarkTargetChanged();
    target_->SetRecNo(cell->row() + 1);
    target_->Edit();
    field->SetAsString(Big5FromQt(cell->text()));
    target_->Post();
  });
}

namespace {

// A blank row posted before the 1-based row (at the end past the last);
// answers the row it became.
int PostBlankCopyRow(Table& table, int row) {
  if (row >= 1 && row <= table.RecordCount()) {
    table.SetRecNo(row);
    table.Insert();
  } else {
    table.Append();
  }
  table.Post();
  return table.RecNo();
}

}  // namespace

void TAdvanceDataCopyFrm::InsertSBtnClick() {
  if (!target_) return;
  // With no current row this is 0, which makes PostBlankCopyRow append at the end.
  int row = objGrid_->currentRow() + 1;
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.ObjTableAfterInsert", [&] {
    MarkTargetChanged();
    row = PostBlankCopyRow(*target_, row);
  });
  ShowTables(row);
}

void TAdvanceDataCopyFrm::DeleteSBtnClick() {
  const int row = objGrid_->currentRow() + 1;
  if (!target_ || row < 1 || row > target_->RecordCount()) return;
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.ObjTableAfterDelete", [&] {
    MarkTargetChanged();
    target_->SetRecNo(row);
    target_->Delete();
  });
  // The same number now stands for the row that moved up. After deleting row 3 of 3 it lies
  // outside the grid, and no row is current.
  ShowTables(row);
}

// The source's rows are scratch data, so neither this nor SrcDeleteSBtnClick calls
// MarkTargetChanged, and Cancel does not ask because of them.
void TAdvanceDataCopyFrm::SrcInsertSBtnClick() {
  if (!source_) return;
  const int targetRow = objGrid_->currentRow() + 1;
  int row = srcGrid_->currentRow() + 1;
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.SrcTableAfterInsert",
                        [&] { row = PostBlankCopyRow(*source_, row); });
  // ShowTables takes the source row to restore from the grid, so the grid is moved to the blank
  // row beforehand.
  srcGrid_->setCurrentCell(row - 1, 0);
  ShowTables(targetRow);
}

void TAdvanceDataCopyFrm::SrcDeleteSBtnClick() {
  const int row = srcGrid_->currentRow() + 1;
  if (!source_ || row < 1 || row > source_->RecordCount()) return;
  const int targetRow = objGrid_->currentRow() + 1;
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.SrcTableAfterDelete", [&] {
    source_->SetRecNo(row);
    source_->Delete();
  });
  ShowTables(targetRow);
}

// Applies a title drag to targetColumns_; from and to are places on the screen. With columns A B C
// D, moving 0 to 2 gives B C A D, and moving 2 to 0 gives C A B D.
void TAdvanceDataCopyFrm::ObjDBGridColumnMoved(int, int from, int to) {
  const auto count = static_cast<int>(targetColumns_.size());
  if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
  const auto first = targetColumns_.begin();
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else
    std::rotate(first + to, first + from, first + from + 1);
  // The grid is rebuilt in the new order once the header has finished the move.
  QTimer::singleShot(0, this, [this] {
    QHeaderView* header = objGrid_->horizontalHeader();
    {
      // moveSection would send sectionMoved and so call this method again.
      const QSignalBlocker quiet(header);
      // Puts each section back at its own number. The new order then lives in targetColumns_
      // alone, and the refill shows it; without this step the move would appear twice.
      for (int column = 0; column < header->count(); ++column)
        header->moveSection(header->visualIndex(column), column);
    }
    ShowTables(objGrid_->currentRow() + 1);
  });
}

void TAdvanceDataCopyFrm::AddFielMenuItemClick() { PickCopyColumns(objGrid_->currentColumn(), false); }

void TAdvanceDataCopyFrm::ReplaceFieldmenuItemClick() {
  if (!notReadOnlyBox_->isChecked()) {
    ShowMessageBox("必須先勾選 [目的檔可編輯] 後再操作一次。"_b5, mtInformation, mbOK);
    return;
  }
  PickCopyColumns(objGrid_->currentColumn(), true);
}

void TAdvanceDataCopyFrm::DefaultFieldMenuItemClick() {
  if (!target_) return;
  // Drops the stored choice for this kind as well, not just the columns on screen.
  DeleteCopyColumns(kind_);
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.DefaultFieldMenuItemClick",
                        [&] { targetColumns_ = DefaultCopyColumns(kind_, *target_); });
  ShowTables(objGrid_->currentRow() + 1);
}

// Lets the user pick fields, either to replace the given column or to add more. The picker may end
// in the other mode than it was opened with, so the mode is read back from it; that is why the
// adding command passes a column too.
void TAdvanceDataCopyFrm::PickCopyColumns(int column, bool replace) {
  if (!target_) return;
  TSelectItemFrm picker(CopyBodyLetter(kind_), replace, this);
  if (picker.exec() != QDialog::Accepted) return;
  std::vector<int> fields = picker.CheckedFields();
  // Skips the leading letter and reads the number, so F171 gives 171. The chosen name must have
  // digits after its first character.
  if (picker.ReplaceMode()) fields = {std::stoi(picker.SelectedField.substr(1))};
  ApplyPickedColumns(column, picker.ReplaceMode(), fields);
}

void TAdvanceDataCopyFrm::ApplyPickedColumns(int column, bool replace, const std::vector<int>& fieldNos) {
  const std::string letter = CopyBodyLetter(kind_);
  RunWithDBErrorHandler("TAdvanceDataCopyFrm.PickCopyColumns", [&] {
    if (replace) {
      // A replacement needs an existing column and exactly one field. Otherwise nothing is changed
      // or saved, and only the redraw below follows.
      if (column < 0 || column >= static_cast<int>(targetColumns_.size()) || fieldNos.size() != 1) return;
      targetColumns_[static_cast<std::size_t>(column)] = BodyFieldColumn(letter, fieldNos.front());
    } else {
      AddCopyColumns(targetColumns_, letter, fieldNos);
    }
    SaveCopyColumns(kind_, targetColumns_);
  });
  ShowTables(objGrid_->currentRow() + 1);
}

void TAdvanceDataCopyFrm::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() == Qt::AltModifier;
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1231);
    return;
  }
  // The button captions show O and X without a mnemonic mark, so these Alt keys are handled here.
  if (alt && event->key() == Qt::Key_O) return OKSBtnClick();
  if (alt && event->key() == Qt::Key_X) return CancelSBtnClick();
  QDialog::keyPressEvent(event);
}

// Esc and the window's close button arrive here, and so get the same question and restore as the
// Cancel button.
void TAdvanceDataCopyFrm::reject() { CancelSBtnClick(); }

int RunAdvanceDataCopyForm(AdvanceDataCopyDialog& dialog) {
  if (Global.WorkSourcePath.empty()) return kDialogCancel;
  TAdvanceDataCopyFrm form(dialog, QApplication::activeWindow());
  if (!form.Opened()) {
    // The form is never run in this case, so neither OK nor Cancel would clear the folder.
    ClearWorkFolder(Global.WorkSourcePath);
    return kDialogCancel;
  }
  return form.exec() == QDialog::Accepted ? kDialogOK : kDialogCancel;
}

}  // namespace vyr
