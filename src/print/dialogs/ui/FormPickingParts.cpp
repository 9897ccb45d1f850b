#include "print/dialogs/ui/FormPickingParts.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

#include "common/Global.h"
#include "platform/text/render/QtText.h"

namespace vyr {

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
  grid->setRowCount(static_cast<int>(forms.size()));
  for (int i = 0; i < static_cast<int>(forms.size()); ++i) {
    const PrintableForm& form = forms[static_cast<std::size_t>(i)];
    int column = 0;
    grid->setItem(i, column++, new QTableWidgetItem(QtFromBig5(form.FormName)));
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
  const int formRow = inSubGrid ? hit.FallbackRow : hit.FormRow;
  const int subRow = inSubGrid ? hit.FormRow : -1;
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
  state.SubForms = LibrarySubForms(library, Global.WorkLibraryPath, state.UnpackedLibrary);
  const std::vector<PrintableForm>& subForms = state.SubForms;
  FillFormPickerGrid(subGrid, subForms);
  subGrid->setVisible(!subForms.empty());
  if (subForms.empty()) return;
  // Moving the sub-form grid's row is no choice of the user's.
  const bool keep = state.SubEnteredLast;
  subGrid->setCurrentCell(0, 0);
  state.SubEnteredLast = keep;
  const std::string& own = state.Forms[static_cast<std::size_t>(row)].SubFormName;
  for (int i = 0; i < static_cast<int>(subForms.size()); ++i) {
    if (!own.empty() && subForms[static_cast<std::size_t>(i)].FormName == own) {
      subGrid->setCurrentCell(i, 0);
      subGrid->setFocus();
      state.SubEnteredLast = true;
    }
  }
}

std::string PickedFormReference(const QTableWidget* formGrid, const QTableWidget* subGrid,
                                const QWidget* owner, const FormPickerState& state) {
  const int row = formGrid->currentRow();
  if (row < 0 || row >= static_cast<int>(state.Forms.size())) return {};
  const std::string& form = state.Forms[static_cast<std::size_t>(row)].FormName;
  const int sub = subGrid->currentRow();
  if (subGrid->isVisibleTo(owner) && state.SubEnteredLast && sub >= 0 &&
      sub < static_cast<int>(state.SubForms.size()))
    return form + "." + state.SubForms[static_cast<std::size_t>(sub)].FormName;
  return form;
}

void ShowBatchListLines(QListWidget* box, const BatchListBox& batch) {
  const int selected = batch.ItemIndex;
  box->clear();
  for (const std::string& line : batch.Items) box->addItem(QtFromBig5(line));
  box->setCurrentRow(selected);
}

}  // namespace vyr
