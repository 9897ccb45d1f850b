// The editors of the five unit tables: a title, a grid over the table, a
// navigator and the exit button. Enter, Esc and Alt+X close the form (a
// pending row is stored first); F1 opens the table's help page.
#pragma once

#include <QDialog>

#include <memory>

#include "shell/unittables/UnitTables.h"

class QLabel;
class QPushButton;

namespace vyr {

class DbError;
class Table;
class TMKGrid;

class TUnitTableFrm : public QDialog {
  Q_OBJECT

 public:
  TUnitTableFrm(UnitTableKind kind, QWidget* parent);
  ~TUnitTableFrm() override;

  // Stores a pending row; false when it was refused (the message shown, the
  // row still in edit).
  bool PostPending();
  // Deletes the current row after the user confirms.
  void DeleteRow();
  Table& Rows() { return *table_; }

  QLabel* TitleLabel = nullptr;
  TMKGrid* Grid = nullptr;
  QWidget* Navigator = nullptr;
  QPushButton* ExitBtn = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  bool FormKey(QKeyEvent* event);
  void Navigate(const std::function<void()>& move);
  // The form's message for a refused post: the ratio rule's warning, the
  // table's duplicate-key message, or the engine's error.
  void ReportPostError(const DbError& error);

  const UnitTableSpec& spec_;
  std::unique_ptr<Table> table_;
};

// The five forms by their given names.
class TQty2NetWeightFrm : public TUnitTableFrm {
 public:
  explicit TQty2NetWeightFrm(QWidget* parent = nullptr)
      : TUnitTableFrm(UnitTableKind::Qty2NetWeight, parent) {}
};
class TSayTotalUnitsFrm : public TUnitTableFrm {
 public:
  explicit TSayTotalUnitsFrm(QWidget* parent = nullptr)
      : TUnitTableFrm(UnitTableKind::SayTotalUnits, parent) {}
};
class TComplexNumberFrm : public TUnitTableFrm {
 public:
  explicit TComplexNumberFrm(QWidget* parent = nullptr)
      : TUnitTableFrm(UnitTableKind::ComplexNumber, parent) {}
};
class TSetCCCodeRatioFrm : public TUnitTableFrm {
 public:
  explicit TSetCCCodeRatioFrm(QWidget* parent = nullptr)
      : TUnitTableFrm(UnitTableKind::CCCodeRatio, parent) {}
};
class TAppUnitFrm : public TUnitTableFrm {
 public:
  explicit TAppUnitFrm(QWidget* parent = nullptr) : TUnitTableFrm(UnitTableKind::AppUnit, parent) {}
};

}  // namespace vyr
