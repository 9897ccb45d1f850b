// TEditTBLGridFrm, the raw grid editor of the loaded master form: the forms,
// dictionaries and placed entries and fields of every form, one table at a
// time in a plain grid, and a search of the master form's text.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QPushButton;

namespace vyr {

class Table;
class TMKGrid;

class TEditTBLGridFrm : public QDialog {
  Q_OBJECT

 public:
  enum Sheet { FormSheet, FormEntrySheet, FormFieldSheet, EntrySheet, FieldSheet, SheetCount };

  explicit TEditTBLGridFrm(QWidget* owner = nullptr);
  ~TEditTBLGridFrm() override;

  // Set by any store or delete; the editor ends with OK then.
  bool Changed = false;

  Table& SheetTable(Sheet sheet) const;
  TMKGrid* SheetGrid(Sheet sheet) const { return grids_[sheet]; }
  Sheet Shown() const { return shown_; }
  // Stores pending edits and shows the table's grid.
  void ShowSheet(Sheet sheet);
  // Asks for a text and shows where the master form holds it.
  void SearchBtnClick();
  void ExitBtnClick();
  // The text asked for by the search; replaced by tests.
  std::function<bool(std::string& text)> AskSearchText;

 protected:
  void reject() override;

 private:
  void PostAll();

  std::array<std::unique_ptr<Table>, SheetCount> tables_;
  std::array<TMKGrid*, SheetCount> grids_{};
  Sheet shown_ = FormSheet;
};

// Opens the grid editor on the loaded master form; true when it changed a row.
bool EditMasterFormGrids(QWidget* owner);

}  // namespace vyr
