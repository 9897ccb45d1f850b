// The pieces the print and plain-preview dialogs pick a form with: the master-form grid, the
// grid of the chosen form's library sub-forms, the form line they make, and
// the list box of the batch-print list.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

#include "common/printing/BatchPrintLists.h"
#include "print/dialogs/PrintableForms.h"

class QListWidget;
class QTableWidget;
class QWidget;

namespace vyr {

// A read-only grid of whole-row single selection, its last column stretched.
QTableWidget* MakeFormPickerGrid(const char* name, const QStringList& headers, QWidget* parent);

// The form and sub-form grids with the forms they show.
struct FormPickerState {
  std::vector<PrintableForm> Forms, SubForms;
  std::string UnpackedLibrary;
  // Whether the sub-form grid was entered after the form grid.
  bool SubEnteredLast = false;
  // The sub-form last picked by a click (empty when none): it stays chosen
  // while the form grid's cursor moves over forms of its library.
  std::string PickedSubForm;
  // Whether a library work folder that cannot be made is reported.
  bool ReportFolderFailure = false;
  // The letters typed into each grid so far.
  std::string FormSearch, SubFormSearch;
};

// Shows the forms in a picker grid: name, with withNumbers the form number,
// and description.
void FillFormPickerGrid(QTableWidget* grid, const std::vector<PrintableForm>& forms,
                        bool withNumbers = false);

// A letter typed into the form grid or (inSubGrid) the sub-form grid moves
// that grid to the first form its search text begins; with fallback a
// sub-form search that finds none moves the form grid instead, which then
// takes the focus.
void SearchFormPickerGrids(QTableWidget* formGrid, QTableWidget* subGrid, FormPickerState& state,
                           bool inSubGrid, char key, bool fallback);

// Fills the sub-form grid with the library sub-forms of the form on the
// form grid's current row (hidden when the form has no library), choosing
// the sub-form picked by a click or else the form's own sub-form when it
// names one. When the library's work folder cannot be made the grid stays
// as it was.
void ShowLibrarySubForms(QTableWidget* formGrid, QTableWidget* subGrid, FormPickerState& state);

// The chosen form line: the form, or form "." sub-form when the sub-form
// grid is shown and was entered last; empty when no form is chosen.
std::string PickedFormReference(const QTableWidget* formGrid, const QTableWidget* subGrid,
                                const QWidget* owner, const FormPickerState& state);

// Shows the batch-print list's lines, its chosen line current.
void ShowBatchListLines(QListWidget* box, const BatchListBox& batch);

}  // namespace vyr
