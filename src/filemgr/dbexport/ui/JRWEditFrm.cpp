/*
 * Shows one export target file in a grid and writes changes back to it. SetTarget reads the file
 * into View and FillGrid draws it, so row r, column c of the grid stands for View.Rows[r][c].
 * Typed edits reach View through itemChanged and only set modified_, while memo edits and row
 * deletions are written at once through PostEdits. PostEdits saves the whole View, so cell edits
 * still waiting go out with either. Leaving by button, Esc or window close posts first, and the
 * dialog stays open when the save fails.
 */
#include "filemgr/dbexport/ui/JRWEditFrm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "refdata/ui/EditMemoFrm.h"

namespace vyr {

using namespace vyr::literals;

TJRWEditFrm::TJRWEditFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TJRWEditFrm");
  setWindowTitle(Caption("匯出的資料庫維護"));
  auto* layout = new QVBoxLayout(this);
  TitleLabel = new QLabel(this);
  TitleLabel->setObjectName("TitleLabel");
  layout->addWidget(TitleLabel);
  DataDBGrid = new QTableWidget(this);
  DataDBGrid->setObjectName("DataDBGrid");
  DataDBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  DataDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(DataDBGrid, 1);
  auto* buttons = new QHBoxLayout;
  const auto navigator = [this, buttons](QToolButton*& button, const char* name, const char* text,
                                         const char* hint) {
    button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(Caption(text));
    button->setToolTip(Caption(hint));
    buttons->addWidget(button);
  };
  navigator(FirstBtn, "FirstBtn", "|<", "第一筆");
  navigator(PriorBtn, "PriorBtn", "<", "上一筆");
  navigator(NextBtn, "NextBtn", ">", "下一筆");
  navigator(LastBtn, "LastBtn", ">|", "最後一筆");
  navigator(DeleteBtn, "DeleteBtn", "-", "刪除");
  navigator(PostBtn, "PostBtn", "✓", "存檔");
  navigator(CancelBtn, "CancelBtn", "✕", "取消");
  auto* exit = CaptionButton(this, "ExitBitBtn", "離 開 (&X)");
  buttons->addStretch(1);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  connect(exit, &QPushButton::clicked, this, [this] { ExitBitBtnClick(); });
  connect(FirstBtn, &QToolButton::clicked, this, [this] { MoveTo(0); });
  // On the first row this asks for row -1, and MoveTo brings it back into range; the next button
  // relies on the same at the last row.
  connect(PriorBtn, &QToolButton::clicked, this, [this] { MoveTo(DataDBGrid->currentRow() - 1); });
  connect(NextBtn, &QToolButton::clicked, this, [this] { MoveTo(DataDBGrid->currentRow() + 1); });
  connect(LastBtn, &QToolButton::clicked, this, [this] { MoveTo(DataDBGrid->rowCount() - 1); });
  connect(DeleteBtn, &QToolButton::clicked, this, [this] { DeleteCurrentRow(); });
  connect(PostBtn, &QToolButton::clicked, this, [this] { PostEdits(); });
  connect(CancelBtn, &QToolButton::clicked, this, [this] { CancelEdits(); });
  connect(DataDBGrid, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int column) { ShowMemo(row, column); });
  connect(DataDBGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Cells set by FillGrid also raise itemChanged. Without filling_, loading would mark the file
    // modified and copy the "(Memo)" placeholder over the real memo text in View.
    if (filling_ || item == nullptr) return;
    const auto row = static_cast<std::size_t>(item->row());
    const auto column = static_cast<std::size_t>(item->column());
    if (row >= View.Rows.size() || column >= View.Rows[row].size()) return;
    // View holds Big5 bytes as the file reader gave them, so the typed text is converted back
    // before it is stored.
    View.Rows[row][column] = Big5FromQt(item->text());
    modified_ = true;
  });
  resize(1000, 520);
  PrepareForm(this);
}

bool TJRWEditFrm::SetTarget(const std::string& folder, const std::string& fileName,
                            const std::string& formatTable) {
  // The two parts are joined as they stand, so the folder must already end with its delimiter.
  path_ = folder + fileName;
  formatTable_ = formatTable;
  TitleLabel->setText(QtFromBig5(path_));
  std::string error;
  if (!ReadExportTargetView(path_, formatTable_, View, error)) {
    ShowMessageBox(error, mtError, mbOK);
    return false;
  }
  FillGrid();
  return true;
}

// Rebuilds the whole grid from View, puts the cursor on the first cell and clears modified_. Call
// it only when View matches the file, after a read or a successful post, since edits still waiting
// would no longer count as unsaved.
void TJRWEditFrm::FillGrid() {
  filling_ = true;
  const bool editable = ExportTargetViewEditable(View);
  DataDBGrid->clear();
  DataDBGrid->setRowCount(0);  // drops the memo cells' buttons of the last file
  DataDBGrid->setColumnCount(static_cast<int>(View.FieldNames.size()));
  DataDBGrid->setRowCount(static_cast<int>(View.Rows.size()));
  for (std::size_t c = 0; c < View.Titles.size(); ++c) {
    auto* head = new QTableWidgetItem(QtFromBig5(View.Titles[c]));
    head->setTextAlignment(Qt::AlignCenter);
    DataDBGrid->setHorizontalHeaderItem(static_cast<int>(c), head);
  }
  for (std::size_t r = 0; r < View.Rows.size(); ++r)
    for (std::size_t c = 0; c < View.Rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(QtFromBig5(View.Memo[c] ? "(Memo)" : View.Rows[r][c]));
      // Memo cells are never typed into, even in an editable file: the grid text is only a
      // placeholder, and an edit of it would land in View as the memo's content.
      if (!editable || View.Memo[c]) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      DataDBGrid->setItem(static_cast<int>(r), static_cast<int>(c), item);
      if (View.Memo[c]) AddMemoButton(static_cast<int>(r), static_cast<int>(c));
    }
  // The four movement buttons stay enabled for a read-only file; only those that change or reload
  // data are switched off.
  for (QToolButton* button : {DeleteBtn, PostBtn, CancelBtn}) button->setEnabled(editable);
  if (!View.Rows.empty()) DataDBGrid->setCurrentCell(0, 0);
  filling_ = false;
  modified_ = false;
}

void TJRWEditFrm::AddMemoButton(int row, int column) {
  auto* cell = new QWidget;
  auto* line = new QHBoxLayout(cell);
  line->setContentsMargins(2, 0, 0, 0);
  line->addWidget(new QLabel("(Memo)", cell), 1);
  auto* button = new QToolButton(cell);
  button->setObjectName("MemoBtn");
  button->setText("...");
  line->addWidget(button);
  // The grid takes ownership of the cell widget and deletes it when the row goes, so no pointer to
  // it is kept.
  DataDBGrid->setCellWidget(row, column, cell);
  // The row is taken when clicked: a deleted row moves the ones below up.
  connect(button, &QToolButton::clicked, this, [this, cell, column] {
    // The position of a cell widget is relative to the grid's viewport, which is what indexAt
    // expects. The column can be captured as it is, because only rows are ever removed.
    const int at = DataDBGrid->indexAt(cell->pos()).row();
    DataDBGrid->setCurrentCell(at, column);
    ShowMemo(at, column);
  });
}

void TJRWEditFrm::MoveTo(int row) {
  if (DataDBGrid->rowCount() == 0) return;
  // Out-of-range rows stop at the ends: with 5 rows, -1 becomes 0 and 5 becomes 4. The empty grid
  // has returned above, as clamp needs an upper bound not below 0.
  row = std::clamp(row, 0, DataDBGrid->rowCount() - 1);
  // currentColumn is -1 while no cell is current, and the first column is used then.
  DataDBGrid->setCurrentCell(row, std::max(DataDBGrid->currentColumn(), 0));
}

void TJRWEditFrm::ShowMemo(int row, int column) {
  if (row < 0 || column < 0 || static_cast<std::size_t>(column) >= View.Memo.size() || !View.Memo[column])
    return;
  std::string& cell = View.Rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  TEditMemoFrm memo(this);
  // The editor works on a copy, so cancelling it leaves the row in View untouched.
  std::string text = cell;
  if (ExportTargetViewEditable(View)) {
    memo.EditedText = &text;
  } else {
    memo.ReadOnlyText = cell;
    // The editor takes an empty text for "no text given"; an empty memo is
    // still shown read-only.
    if (memo.ReadOnlyText.empty()) memo.ReadOnlyText = " ";
  }
  memo.SetTitle(View.Titles[static_cast<std::size_t>(column)] + "編輯"_b5);
  // EditedText stays null for a read-only file, so nothing is written there even when the editor
  // is accepted. Unchanged text also skips the write.
  if (memo.exec() != QDialog::Accepted || memo.EditedText == nullptr || text == cell) return;
  // The memo goes into the table at once, as a grid posts a row, and the
  // grid shows the table afresh.
  const std::string before = cell;
  cell = text;
  modified_ = true;
  if (!PostEdits()) {
    // Only this memo goes back to its old text. modified_ stays set, so edits in other cells still
    // wait for the next post.
    cell = before;
    return;
  }
  // FillGrid moves the cursor to the first cell, so the column is remembered first and the cell
  // selected again afterwards.
  const int current = DataDBGrid->currentColumn();
  FillGrid();
  DataDBGrid->setCurrentCell(row, current);
}

// Returns true at once when nothing has changed, which lets every way out call it freely. After a
// failed save modified_ stays set, so the next call tries again.
bool TJRWEditFrm::PostEdits() {
  if (!modified_) return true;
  std::string error;
  if (!SaveExportTargetView(path_, View, error)) {
    ShowMessageBox(error, mtError, mbOK);
    return false;
  }
  modified_ = false;
  return true;
}

void TJRWEditFrm::CancelEdits() {
  if (!modified_) return;
  std::string error;
  // Read into a separate view first, so a failed read leaves View and its unsaved edits as they
  // were.
  ExportTargetView fresh;
  if (!ReadExportTargetView(path_, formatTable_, fresh, error)) {
    ShowMessageBox(error, mtError, mbOK);
    return;
  }
  View = std::move(fresh);
  FillGrid();
}

void TJRWEditFrm::DeleteCurrentRow() {
  const int row = DataDBGrid->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= View.Rows.size() || !ExportTargetViewEditable(View)) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  View.Rows.erase(View.Rows.begin() + row);
  modified_ = true;
  if (!PostEdits()) {
    // View has already lost the row while the grid still shows it. Reading the file again brings
    // the two back into line, and drops other unsaved edits too.
    CancelEdits();
    return;
  }
  filling_ = true;
  DataDBGrid->removeRow(row);
  filling_ = false;
  // The cursor lands on the row that moved up. After deleting the last of 5 rows, row 4 is clamped
  // to 3; an emptied grid is left alone.
  MoveTo(row);
}

void TJRWEditFrm::ExitBitBtnClick() {
  if (PostEdits()) accept();
}

void TJRWEditFrm::reject() {
  // Esc leaves as the exit button does: the edits go into the table first.
  if (PostEdits()) QDialog::reject();
}

void TJRWEditFrm::closeEvent(QCloseEvent* event) {
  if (!PostEdits()) {
    event->ignore();
    return;
  }
  // Any further post on the way out through reject finds modified_ clear and returns at once.
  QDialog::closeEvent(event);
}

}  // namespace vyr
