// The editors of the breakdown's label tables: the size orders SOrder and
// SOrder4 ("設定 Size 的順序") and the PO/style words POStyle ("設定 PO 及
// Style 的字樣"). Each is a grid over the table with a navigator; a row is
// stored when it is left or the editor closes, and deleting asks first.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QPushButton;

namespace vyr {

class Table;
class TMKGrid;

class TLabelTableFrm : public QDialog {
  Q_OBJECT

 public:
  ~TLabelTableFrm() override;

  // Stores a pending row; false when it was refused (the message shown).
  bool PostPending();
  // Deletes the current row after the user confirms.
  void DeleteRow();
  Table* Rows() { return table_.get(); }
  QWidget* Navigator = nullptr;

 protected:
  TLabelTableFrm(const char* formName, const char* caption, QWidget* parent);
  // Shows the table's rows in the grid; the grid and the navigator stay
  // hidden when the table could not be opened.
  void ShowTable(std::unique_ptr<Table> table, TMKGrid* grid);
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

  int helpNo_ = 0;

 private:
  void Navigate(const std::function<void()>& move);

  std::unique_ptr<Table> table_;
  TMKGrid* grid_ = nullptr;
};

class TEditSizeOrderFrm : public TLabelTableFrm {
  Q_OBJECT

 public:
  // tableName: "SOrder" or "SOrder4"; a table made without SEQ is rebuilt
  // with it first on the shared server, and edited without it otherwise.
  explicit TEditSizeOrderFrm(const std::string& tableName, QWidget* parent = nullptr);

  TMKGrid* SOrder4DBGrid = nullptr;  // SEQ and SizeOrder
  TMKGrid* SOrderDBGrid = nullptr;   // SizeOrder only
};

class TEditPOStyleFrm : public TLabelTableFrm {
  Q_OBJECT

 public:
  // mode: "P" or "S" shows only the rows of that kind; empty shows all.
  explicit TEditPOStyleFrm(const std::string& mode = {}, QWidget* parent = nullptr);

  TMKGrid* POStyleDBGrid = nullptr;
};

}  // namespace vyr
