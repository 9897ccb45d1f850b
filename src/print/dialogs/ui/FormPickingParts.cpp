/*
 * Free functions build, fill, search and read the picker grids; what must last between calls sits
 * in the caller's FormPickerState. The code relies on grid row i showing entry i of the matching
 * list, so a current row serves as an index once it is range-checked. ShowLibrarySubForms keeps
 * the sub-form list and its grid in step, and PickedFormReference later turns the two cursors and
 * the source flag into the form line.
 */
#include "print/dialogs/ui/FormPickingParts.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

QTableWidget* MakeFormPickerGrid(const char* name, const QStringList& headers, QWidget* parent) {
  auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setHorizontalHeaderLabels(headers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

void FillFormPickerGrid(QTableWidget* grid, const std::vector<PrintableForm>& forms, bool withNumbers) {
  // Rows must exist before setItem can place anything in them; a shorter list also drops the
  // surplus rows here.
  grid->setRowCount(static_cast<int>(forms.size()));
  for (int i = 0; i < static_cast<int>(forms.size()); ++i) {
    const PrintableForm& form = forms[static_cast<std::size_t>(i)];
    int column = 0;
    grid->setItem(i, column++, new QTableWidgetItem(QtFromBig5(form.FormName)));
    // The column counter shifts the description: column 1 without numbers, column 2 with them.
    if (withNumbers) grid->setItem(i, column++, new QTableWidgetItem(QString::number(form.FormNo)));
    grid->setItem(i, column, new QTableWidgetItem(QtFromBig5(form.FormDesc)));
  }
}

void SearchFormPickerGrids(QTableWidget* formGrid, QTableWidget* subGrid, FormPickerState& state,
                           bool inSubGrid, char key, bool fallback) {
  const TypedFormHit hit =
      inSubGrid ? SearchFormsByKey(key, state.SubForms, state.SubFormSearch,
                                   fallback ? &state.Forms : nullptr, state.FormSearch)
                : SearchFormsByKey(key, state.Forms, state.FormSearch, nullptr, state.SubFormSearch);
  // FormRow refers to the list that was searched first. For a search in the sub-form grid it is
  // therefore a sub-form row, and FallbackRow is the row in the form grid.
  const int formRow = inSubGrid ? hit.FallbackRow : hit.FormRow;
  const int subRow = inSubGrid ? hit.FormRow : -1;
  // A sub-form hit wins over the fallback; when both rows are negative, neither cursor moves.
  if (subRow >= 0) {
    subGrid->setCurrentCell(subRow, 0);
  } else if (formRow >= 0) {
    formGrid->setCurrentCell(formRow, 0);
    formGrid->setFocus();
  }
}

void ShowLibrarySubForms(QTableWidget* formGrid, QTableWidget* subGrid, FormPickerState& state) {
  const int row = formGrid->currentRow();
  const bool chosen = row >= 0 && row < static_cast<int>(state.Forms.size());
  const std::string library = chosen ? state.Forms[static_cast<std::size_t>(row)].LibraryName : std::string();
  LibraryRead read;
  std::vector<PrintableForm> subForms =
      LibrarySubForms(library, Global.WorkLibraryPath, state.UnpackedLibrary, &read);
  if (read.FolderFailed) {
    // The sub-form grid stays as it was.
    if (state.ReportFolderFailure)
      ShowMessageBox("無法建立 "_b5 + Global.WorkLibraryPath + " 目錄(PrintFrm) !"_b5, mtError, mbOK, 0);
    // Leaving before the list is replaced keeps it matched to the rows still displayed.
    return;
  }
  state.SubForms = std::move(subForms);
  FillFormPickerGrid(subGrid, state.SubForms);
  // Visibility follows the library, not the row count, so a library without printable sub-forms
  // shows an empty grid.
  subGrid->setVisible(read.HasLibrary);
  if (state.SubForms.empty()) return;
  // Moving the sub-form grid's row is no choice of the user's. A sub-form
  // picked by a click stays chosen; otherwise the form's own sub-form is.
  const bool keep = state.SubEnteredLast;
  const std::string& own = state.Forms[static_cast<std::size_t>(row)].SubFormName;
  // Row 0 is used when no name matches. With sub-forms A, B, C, no click and own sub-form B, the
  // cursor lands on row 1 and B becomes the source; after a click on C it lands on row 2 and the
  // source flag keeps its earlier value.
  int at = 0;
  bool ownFound = false;
  for (int i = 0; i < static_cast<int>(state.SubForms.size()); ++i) {
    const std::string& name = state.SubForms[static_cast<std::size_t>(i)].FormName;
    // A clicked name shuts out the form's own sub-form even when this library does not contain it.
    if (!state.PickedSubForm.empty()) {
      if (name == state.PickedSubForm) {
        at = i;
        break;
      }
    } else if (!own.empty() && name == own) {
      at = i;
      ownFound = true;
    }
  }
  subGrid->setCurrentCell(at, 0);
  // Must follow setCurrentCell, whose change signal can reach a handler that sets this flag.
  state.SubEnteredLast = keep || ownFound;
  if (ownFound) subGrid->setFocus();
}

std::string PickedFormReference(const QTableWidget* formGrid, const QTableWidget* subGrid,
                                const QWidget* owner, const FormPickerState& state) {
  const int row = formGrid->currentRow();
  if (row < 0 || row >= static_cast<int>(state.Forms.size())) return {};
  const std::string& form = state.Forms[static_cast<std::size_t>(row)].FormName;
  const int sub = subGrid->currentRow();
  // All conditions are needed for the two-part line: form F1 with sub-form S2 gives "F1.S2", and
  // with the form grid entered last just "F1".
  if (subGrid->isVisibleTo(owner) && state.SubEnteredLast && sub >= 0 &&
      sub < static_cast<int>(state.SubForms.size()))
    return form + "." + state.SubForms[static_cast<std::size_t>(sub)].FormName;
  return form;
}

void ShowBatchListLines(QListWidget* box, const BatchListBox& batch) {
  // Read before clear(), which moves the list's current row and could lead a connected handler to
  // change the index.
  const int selected = batch.ItemIndex;
  box->clear();
  for (const std::string& line : batch.Items) box->addItem(QtFromBig5(line));
  // An index of -1 leaves no line current.
  box->setCurrentRow(selected);
}

}  // namespace vyr
