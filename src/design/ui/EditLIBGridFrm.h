// TEditLIBGridFrm, the raw grid view of the library being edited: its
// sub-forms, their items and their fields one table at a time in a plain grid,
// codes as stored and without the library editor's checks and cascades, and
// the master form's entry and field dictionaries read-only.
#pragma once

#include <QDialog>

#include <array>
#include <memory>

namespace vyr {

class Table;
class TMKGrid;

class TEditLIBGridFrm : public QDialog {
  Q_OBJECT

 public:
  enum Sheet { FormSheet, FormEntrySheet, FormFieldSheet, EntrySheet, FieldSheet, SheetCount };

  explicit TEditLIBGridFrm(QWidget* owner = nullptr);
  ~TEditLIBGridFrm() override;

  // Set by any store or delete; the view ends with OK then.
  bool Changed = false;

  Table& SheetTable(Sheet sheet) const { return *tables_[sheet]; }
  TMKGrid* SheetGrid(Sheet sheet) const { return grids_[sheet]; }
  Sheet Shown() const { return shown_; }
  // Stores pending edits and shows the table's grid.
  void ShowSheet(Sheet sheet);
  void ExitBtnClick();

 protected:
  void reject() override;

 private:
  void PostAll();

  std::array<std::unique_ptr<Table>, SheetCount> tables_;
  std::array<TMKGrid*, SheetCount> grids_{};
  Sheet shown_ = FormSheet;
};

// Opens the grid view on the edited library; true when it changed a row.
bool EditLibraryGrids(QWidget* owner);

}  // namespace vyr
