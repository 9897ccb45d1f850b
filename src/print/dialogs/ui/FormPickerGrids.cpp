/*
 * Two side-by-side tables choose a form and, where it draws on a library, one of that library's
 * sub-forms. The shared picker state holds the lists behind the rows, the typed search text and a
 * flag telling which grid is the source; cursor moves, clicks and keys update that flag, and the
 * form reference is read from it. Moving the form cursor to another row refills the sub-form grid.
 * LoadForms has to run before a form can be read, and CloseForms belongs at the end, as it empties
 * the library work folder.
 */
#include "print/dialogs/ui/FormPickerGrids.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTableWidget>

#include "common/Global.h"
#include "common/files/FileHelpers.h"

namespace vyr {

FormPickerGrids::FormPickerGrids(const QString& masterCaption, const QString& subCaption, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FormDBGrid =
      MakeFormPickerGrid("FormDBGrid", {masterCaption, QStringLiteral("表    單    說    明")}, this);
  SubFormDBGrid =
      MakeFormPickerGrid("SubFormDBGrid", {subCaption, QStringLiteral("表    單    說    明")}, this);
  SubFormDBGrid->hide();
  layout->addWidget(FormDBGrid, 1);
  layout->addWidget(SubFormDBGrid, 1);
  connect(FormDBGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
    // A sub-form picked by a click stays the source over the forms of its
    // library; a form without library makes the form grid the source.
    if (picker_.PickedSubForm.empty()) picker_.SubEnteredLast = false;
    // The signal also comes for a column move within the same row, which needs no refill.
    if (row != previous) ShowLibrarySubForms(FormDBGrid, SubFormDBGrid, picker_);
    // Runs after the refill, which decides whether the sub-form grid is shown; a hidden grid
    // cannot be the source.
    if (SubFormDBGrid->isHidden()) picker_.SubEnteredLast = false;
  });
  // This fires for moves made by code too, so ShowLibrarySubForms sets the flag again after
  // placing the cursor.
  connect(SubFormDBGrid, &QTableWidget::currentCellChanged, this, [this] { picker_.SubEnteredLast = true; });
  for (QTableWidget* grid : {FormDBGrid, SubFormDBGrid}) {
    connect(grid, &QTableWidget::cellClicked, this, [this, grid](int row) {
      // A click on the cell that is already current raises no currentCellChanged, so the source is
      // set here as well.
      picker_.SubEnteredLast = grid == SubFormDBGrid;
      if (grid == SubFormDBGrid && row >= 0 && row < static_cast<int>(picker_.SubForms.size()))
        picker_.PickedSubForm = picker_.SubForms[static_cast<std::size_t>(row)].FormName;
      // A click ends the typed search in both grids; the next letter starts a new one.
      picker_.FormSearch.clear();
      picker_.SubFormSearch.clear();
    });
    grid->installEventFilter(this);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid] {
      SetSource(grid == SubFormDBGrid);
      if (Activated) Activated();
    });
  }
}

FormPickerGrids::~FormPickerGrids() = default;

void FormPickerGrids::LoadForms() {
  picker_.Forms = ListPrintableForms(Global.WorkMainPath, "CB20");
  picker_.SubEnteredLast = false;
  picker_.PickedSubForm.clear();
  FillFormPickerGrid(FormDBGrid, picker_.Forms);
  // Row 0 stands when no form carries WorkFormNo, and the last match wins. With numbers 3, 5, 7
  // and WorkFormNo 5 the cursor goes to row 1.
  int row = 0;
  for (int i = 0; i < static_cast<int>(picker_.Forms.size()); ++i)
    if (picker_.Forms[static_cast<std::size_t>(i)].FormNo == Global.WorkFormNo) row = i;
  if (picker_.Forms.empty()) return;
  FormDBGrid->setCurrentCell(row, 0);
  // When the cursor was already on this cell, setCurrentCell raises no signal, so the sub-forms
  // are refreshed explicitly.
  ShowLibrarySubForms(FormDBGrid, SubFormDBGrid, picker_);
}

// The pointer leads into the picker's own list and holds only until LoadForms fills that list
// again.
const PrintableForm* FormPickerGrids::CurrentForm() const {
  const int row = FormDBGrid->currentRow();
  return row >= 0 && row < static_cast<int>(picker_.Forms.size())
             ? &picker_.Forms[static_cast<std::size_t>(row)]
             : nullptr;
}

const PrintableForm* FormPickerGrids::CurrentSubForm() const {
  const int sub = SubFormDBGrid->currentRow();
  // isVisibleTo asks whether the grid itself was hidden, so the answer is right even while the
  // dialog is not on screen.
  if (!picker_.SubEnteredLast || !SubFormDBGrid->isVisibleTo(this) || sub < 0 ||
      sub >= static_cast<int>(picker_.SubForms.size()))
    return nullptr;
  return &picker_.SubForms[static_cast<std::size_t>(sub)];
}

std::string FormPickerGrids::FormReference() const {
  return PickedFormReference(FormDBGrid, SubFormDBGrid, this, picker_);
}

void FormPickerGrids::SetSource(bool subForms) {
  // Asking for the sub-form grid while it has no rows falls back to the form grid, flag and focus
  // alike.
  picker_.SubEnteredLast = subForms && !picker_.SubForms.empty();
  (picker_.SubEnteredLast ? SubFormDBGrid : FormDBGrid)->setFocus();
}

void FormPickerGrids::CloseForms() {
  const PrintableForm* form = CurrentForm();
  if (form && form->MasterForm) Global.WorkFormNo = form->FormNo;
  // The name is cleared together with the folder, so the state does not name a library whose files
  // are gone.
  if (!picker_.UnpackedLibrary.empty()) {
    ClearWorkFolder(Global.WorkLibraryPath);
    picker_.UnpackedLibrary.clear();
  }
}

void FormPickerGrids::SearchByKey(bool subGrid, char key) {
  SearchFormPickerGrids(FormDBGrid, SubFormDBGrid, picker_, subGrid, key, true);
}

bool FormPickerGrids::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || (watched != FormDBGrid && watched != SubFormDBGrid))
    return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & Qt::AltModifier) {
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) {
      SetSource(false);
      return true;
    }
    if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) {
      // With the sub-form grid hidden nothing moves, yet the key is still consumed.
      if (SubFormDBGrid->isVisibleTo(this)) SetSource(true);
      return true;
    }
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (Activated) Activated();
    // Consuming Enter keeps it from the dialog, whose own Enter handling would otherwise start a
    // second action.
    return true;
  }
  const QString text = key->text();
  // Only a single ASCII letter or digit searches, which makes the cast to char lossless; an
  // accented letter such as U+00E9 goes on to the grid, as do Alt and Ctrl combinations.
  if (!(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && text.size() == 1 &&
      text[0].unicode() < 0x80 && text[0].isLetterOrNumber()) {
    SearchByKey(watched == SubFormDBGrid, static_cast<char>(text[0].unicode()));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vyr
