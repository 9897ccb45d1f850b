/*
 * Edits small label tables in a grid with a row of navigator buttons. The base class owns the
 * table and handles moving, posting, deleting and closing, while each derived constructor builds
 * its grids, picks the table and hands both to ShowTable. Button actions go through Navigate,
 * which reports database errors and refreshes the grid. Closing runs through done, which posts a
 * pending row first and keeps the window open if that fails.
 */
#include "editors/bodytools/ui/LabelTableEditors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/tables/SizeOrderRebuild.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

TMKGrid* LabelTableGrid(QWidget* parent, const char* name, const std::vector<TMKGridColumn>& columns) {
  auto* grid = new TMKGrid(parent);
  grid->setObjectName(name);
  grid->SetColumns(columns);
  // The grid stays hidden until ShowTable places it in the layout, so a grid that is not chosen
  // never appears.
  grid->hide();
  return grid;
}

TMKGridColumn LabelColumn(const char* field, const char* title, Qt::Alignment alignment = Qt::AlignLeft) {
  TMKGridColumn column;
  column.FieldName = field;
  column.Title = Utf8ToBig5(title);
  column.Alignment = alignment;
  return column;
}

}  // namespace

TLabelTableFrm::TLabelTableFrm(const char* formName, const char* caption, QWidget* parent) : QDialog(parent) {
  setObjectName(formName);
  setWindowTitle(Caption(caption));
  auto* layout = new QVBoxLayout(this);
  Navigator = new QWidget(this);
  auto* buttons = new QHBoxLayout(Navigator);
  buttons->setContentsMargins(0, 0, 0, 0);
  // The actions use table_ without a check, since it is still null here. They must be run through
  // Navigate, which returns early when no open table exists.
  const struct {
    const char* Name;
    std::function<void()> Move;
  } moves[] = {
      {"First", [this] { table_->First(); }},   {"Prior", [this] { table_->Prior(); }},
      {"Next", [this] { table_->Next(); }},     {"Last", [this] { table_->Last(); }},
      {"Insert", [this] { table_->Insert(); }}, {"Delete", [this] { DeleteRow(); }},
      {"Post", [this] { PostPending(); }},      {"Cancel", [this] { table_->Cancel(); }},
  };
  for (const auto& move : moves) {
    auto* button = new QToolButton(Navigator);
    button->setObjectName(QStringLiteral("Nav") + move.Name);
    LabelNavigatorButton(button, move.Name);
    // The function is copied into the connection because moves is a local array that is gone once
    // the constructor ends.
    auto action = move.Move;
    connect(button, &QToolButton::clicked, this, [this, action] { Navigate(action); });
    buttons->addWidget(button);
  }
  buttons->addStretch();
  GiveShortNavigatorHints(Navigator);
  Navigator->hide();
  auto* exit = CaptionButton(this, "ExitBtn", "離 開 (&X)", false);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(Navigator);
  layout->addWidget(exit, 0, Qt::AlignRight);
}

// Members are destroyed before the base class deletes the child widgets, so table_ dies before the
// grid. Detaching first keeps the grid from holding a pointer to a deleted table.
TLabelTableFrm::~TLabelTableFrm() {
  if (grid_ != nullptr) grid_->SetDataSet(nullptr);
}

void TLabelTableFrm::ShowTable(std::unique_ptr<Table> table, TMKGrid* grid) {
  try {
    // The table is opened before it is taken over. On failure table_ and grid_ stay null, and the
    // other methods treat that as nothing to do.
    table->Open();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return;
  }
  table_ = std::move(table);
  grid_ = grid;
  // The cast relies on the constructor having installed a QVBoxLayout. Position 0 puts the grid
  // above the navigator, and stretch 1 gives it the spare height.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->insertWidget(0, grid, 1);
  grid->SetDataSet(table_.get());
  grid->show();
  Navigator->show();
}

void TLabelTableFrm::Navigate(const std::function<void()>& move) {
  if (!table_ || !table_->Active()) return;
  try {
    move();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // The grid is refreshed after a failed action too, since the table may have changed state before
  // the error.
  if (grid_ != nullptr) grid_->DataChanged();
}

bool TLabelTableFrm::PostPending() {
  // With no open table or no pending edit there is nothing to store, which counts as success. This
  // also lets the window close when its table could not be opened.
  if (!table_ || !table_->Active() || table_->State() == DataSetState::Browse) return true;
  try {
    table_->Post();
    return true;
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

void TLabelTableFrm::DeleteRow() {
  if (!table_ || !table_->Active() || table_->IsEmpty()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // A DbError is not caught here. From the navigator button Navigate shows it, but a direct caller
  // has to handle it.
  table_->Delete();
}

void TLabelTableFrm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Enter and Escape both accept, so neither discards a pending row: accept leads to done, which
    // posts it.
    case Qt::Key_Escape: accept(); return;
    case Qt::Key_F1:
      if (helpNo_ > 0) {
        ShowHelpWindow(this, helpNo_);
        return;
      }
      break;
    default: break;
  }
  QDialog::keyPressEvent(event);
}

void TLabelTableFrm::done(int result) {
  // Returning without calling the base keeps the dialog open on the refused row, so the user can
  // correct or cancel it.
  if (!PostPending()) return;
  QDialog::done(result);
}

TEditSizeOrderFrm::TEditSizeOrderFrm(const std::string& tableName, QWidget* parent)
    : TLabelTableFrm("EditSizeOrderFrm", "設定 Size 的順序", parent) {
  helpNo_ = 1062;
  SOrder4DBGrid = LabelTableGrid(
      this, "SOrder4DBGrid", {LabelColumn("SEQ", "序號", Qt::AlignRight), LabelColumn("SizeOrder", "SIZE")});
  SOrderDBGrid = LabelTableGrid(this, "SOrderDBGrid", {LabelColumn("SizeOrder", "SIZE")});
  bool hasSEQ = false;
  try {
    hasSEQ = SizeOrderTableHasSEQ(tableName);
    // On the shared server a table made without SEQ gets it; local tables
    // are edited as they are, without order numbers.
    if (!hasSEQ && Global.DatabaseMode == 1) hasSEQ = RebuildSizeOrderTable(tableName);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  // On the shared server a table still without SEQ is not opened, which leaves only the exit
  // button. In other modes the code goes on with the single-column grid.
  if (!hasSEQ && Global.DatabaseMode == 1) {
    ShowMessageBox(tableName + " 沒有 SEQ 欄位 !"_b5 + "\r\n\r\n" + "請直接離開這個視窗。"_b5, mtInformation,
                   mbOK);
    PrepareForm(this);
    return;
  }
  ShowTable(std::make_unique<Table>(tableName, MainDatabaseName()), hasSEQ ? SOrder4DBGrid : SOrderDBGrid);
  PrepareForm(this);
}

TEditPOStyleFrm::TEditPOStyleFrm(const std::string& mode, QWidget* parent)
    : TLabelTableFrm("EditPOStyleFrm", "設定 PO 及 Style 的字樣", parent) {
  POStyleDBGrid = LabelTableGrid(
      this, "POStyleDBGrid",
      {LabelColumn("Mode", "類別", Qt::AlignHCenter), LabelColumn("SEQ", "序號", Qt::AlignRight),
       LabelColumn("POStyle_In", "DBD 表身內的字樣"), LabelColumn("POStyle_Out", "BreakDown 內的字樣")});
  auto table = std::make_unique<Table>("POStyle", MainDatabaseName());
  if (!mode.empty()) {
    // The filter is set before ShowTable opens the table. Mode "P" leaves just the rows whose Mode
    // is P, and passing it as a parameter avoids quoting it in the expression.
    table->SetFilter("([Mode] = :mode)", {{"mode", Variant(mode)}});
    table->SetFiltered(true);
  }
  ShowTable(std::move(table), POStyleDBGrid);
  PrepareForm(this);
}

}  // namespace vyr
