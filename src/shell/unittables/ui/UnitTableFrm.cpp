/*
 * Shows one unit table in a grid with a navigator bar, the kind alone deciding its texts, columns
 * and rules. Navigator buttons run through Navigate, which catches database errors and refreshes
 * the grid. Posts refused in the grid, by the navigator or on closing end in ReportPostError, so
 * the user sees the same messages. Closing goes through done, which stores a pending row first and
 * stays open if that fails.
 */
#include "shell/unittables/ui/UnitTableFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/DataSetHelpers.h"
#include "common/forms/ui/FormKeyPreview.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace vyr::literals;

// The table is created from spec_.Table, so spec_ has to be declared before table_ in the class.
TUnitTableFrm::TUnitTableFrm(UnitTableKind kind, QWidget* parent)
    : QDialog(parent), spec_(UnitTableSpecOf(kind)), table_(std::make_unique<Table>(spec_.Table)) {
  setObjectName(spec_.FormName);
  setWindowTitle(Caption(spec_.Caption));
  auto* layout = new QVBoxLayout(this);
  TitleLabel = new QLabel(Caption(spec_.Caption), this);
  TitleLabel->setObjectName("TitleLabel");
  layout->addWidget(TitleLabel);
  Grid = new TMKGrid(this);
  Grid->setObjectName("Grid");
  layout->addWidget(Grid, 1);

  Navigator = new QWidget(this);
  Navigator->setObjectName("DBNavigator");
  auto* buttons = new QHBoxLayout(Navigator);
  buttons->setContentsMargins(0, 0, 0, 0);
  // Name serves both as the button's object name, after "Nav", and as the key for its label.
  // Delete and Post use the form's own methods, for the confirmation and the post messages; the
  // others call the table directly.
  const struct {
    const char* Name;
    const char* Hint;
    std::function<void()> Move;
  } moves[] = {
      {"First", "第一筆", [this] { table_->First(); }}, {"Prior", "上一筆", [this] { table_->Prior(); }},
      {"Next", "下一筆", [this] { table_->Next(); }},   {"Last", "至尾筆", [this] { table_->Last(); }},
      {"Insert", "增加", [this] { table_->Insert(); }}, {"Delete", "刪除", [this] { DeleteRow(); }},
      {"Edit", "編輯", [this] { table_->Edit(); }},     {"Post", "存檔", [this] { PostPending(); }},
      {"Cancel", "取消", [this] { table_->Cancel(); }}, {"Refresh", "重讀", [this] { table_->Refresh(); }},
  };
  for (const auto& move : moves) {
    auto* button = new QToolButton(Navigator);
    button->setObjectName(QStringLiteral("Nav") + move.Name);
    LabelNavigatorButton(button, move.Name);
    button->setToolTip(Caption(move.Hint));
    // The lambda needs its own copy, because the moves array is gone once the constructor ends.
    auto action = move.Move;
    connect(button, &QToolButton::clicked, this, [this, action] { Navigate(action); });
    buttons->addWidget(button);
  }
  buttons->addStretch();
  ExitBtn = CaptionButton(this, "ExitBtn", "離 開 (&X)", false);
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(ExitBtn);
  layout->addWidget(Navigator);
  PrepareForm(this);
  PreviewFormKeys(this, [this](QKeyEvent* key) { return FormKey(key); });

  const bool readOnly = UnitTablesReadOnly();
  // The mode must be set before the table is opened; the same flag later locks the columns and the
  // navigator's changes.
  table_->SetOpenMode(readOnly ? OpenMode::ReadOnly : OpenMode::Shared);
  try {
    table_->Open();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    // The form stays usable without a table: Navigate, PostPending and DeleteRow test Active
    // first, so buttons do nothing and closing works.
    return;
  }
  InstallUnitTableRules(*table_, spec_);
  std::vector<TMKGridColumn> columns;
  for (const UnitTableColumn& column : spec_.Columns) {
    TMKGridColumn gridColumn;
    gridColumn.FieldName = column.Field;
    gridColumn.Title = Utf8ToBig5(column.Title);
    gridColumn.Width = column.Width;
    gridColumn.ReadOnly = readOnly;
    columns.push_back(gridColumn);
  }
  Grid->SetColumns(columns);
  Grid->SetDataSet(table_.get());
  // A row the grid posts as it moves off it is refused with the same
  // messages as one the navigator posts; the grid stays on it.
  Grid->OnPostError = [this](const DbError& error) {
    ReportPostError(error);
    return true;
  };
  Navigator->setEnabled(true);
  AllowNavigatorChanges(*Navigator, !readOnly);
}

TUnitTableFrm::~TUnitTableFrm() {
  // The grid is a child widget, deleted by the base class only after table_ is gone. Detaching it
  // here keeps it from touching a destroyed table, and clearing the events stops the rules from
  // running while the table is torn down.
  Grid->OnPostError = nullptr;
  Grid->SetDataSet(nullptr);
  table_->Events = {};
}

void TUnitTableFrm::Navigate(const std::function<void()>& move) {
  if (!table_->Active()) return;
  // Noted before the move, since the move itself may post the row. If Next is refused by the post,
  // the table is still editing and the post message appears; if the row was stored and the move
  // then failed, the plain error is shown.
  const bool pending = table_->State() != DataSetState::Browse;
  try {
    move();
  } catch (const DbError& error) {
    // A move off an edited row posts it first; its refusal is the post's.
    if (pending && table_->State() != DataSetState::Browse)
      ReportPostError(error);
    else
      ShowMessageBox(error.what(), mtError, mbOK);
  }
  // The grid is refreshed after a failed move too, as the table's state may have changed before
  // the error.
  Grid->DataChanged();
}

bool TUnitTableFrm::PostPending() {
  // Nothing to store counts as success, which lets done close a form that is unopened or only
  // browsing.
  if (!table_->Active() || table_->State() == DataSetState::Browse) return true;
  try {
    table_->Post();
    return true;
  } catch (const DbError& error) {
    ReportPostError(error);
    return false;
  }
}

void TUnitTableFrm::ReportPostError(const DbError& error) {
  if (!error.IsEngineError()) {
    // The table's own rule refused the row.
    ShowMessageBox(error.what(), mtWarning, mbOK);
    return;
  }
  // The vyr:: prefix is needed: without it the name would find this member function instead of the
  // shared helper.
  vyr::ReportPostError(*table_, error, Utf8ToBig5(spec_.DuplicateKeyMessage));
}

void TUnitTableFrm::DeleteRow() {
  if (!table_->Active() || table_->IsEmpty()) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // An error from the delete is not caught here; it passes to Navigate, which runs this method for
  // the Delete button.
  table_->Delete();
}

// The form sees every key first, the grid's cell editor included: Enter,
// Esc and Alt+X close it (a cell being typed is stored by the close), F1
// opens its help page.
bool TUnitTableFrm::FormKey(QKeyEvent* event) {
  const bool altX = event->key() == Qt::Key_X && event->modifiers().testFlag(Qt::AltModifier);
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Esc accepts as well, so it stores the pending row instead of dropping it; only the
    // navigator's Cancel discards an edit. The key counts as handled even when a refused row keeps
    // the form open.
    case Qt::Key_Escape: accept(); return true;
    case Qt::Key_F1: ShowHelpWindow(this, spec_.HelpPage); return true;
    default: break;
  }
  if (!altX) return false;
  accept();
  return true;
}

void TUnitTableFrm::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the dialog itself get the same treatment, so QDialog's own handling of Enter
  // and Esc never runs.
  if (!FormKey(event)) QDialog::keyPressEvent(event);
}

// Closing stores a pending row; a refused row keeps the form open.
void TUnitTableFrm::done(int result) {
  // QDialog sends accept, reject and the window's close button through done, so this one check
  // covers all of them.
  if (!PostPending()) return;
  QDialog::done(result);
}

}  // namespace vyr
