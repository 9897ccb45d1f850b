// "車輛車身號碼": the body and engine numbers of the vehicles of the current
// item, one vehicle per row.
#pragma once

#include <QDialog>

#include <functional>

#include "editors/body/BodyToolHooks.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QTableWidget;

namespace vyr {

class GridRowNavigator;

class TCarNoFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCarNoFrm(QWidget* parent = nullptr);

  void SetValues(const VehicleNumbersDialog& values);
  VehicleNumbersDialog Result;

  void OKBtnClick();
  void CancelBtnClick();
  void DeleteRow();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowRecordLabel();

  QTableWidget* grid_;
  GridRowNavigator* navigator_;
  QLabel* recordLabel_;
  QCheckBox* copyBox_;
  bool changed_ = false;
  bool loading_ = false;
};

int RunCarNoForm(VehicleNumbersDialog& dialog);

// The navigator of a vehicle list: a row goes only after the question;
// rowsChanged is told of every row inserted or deleted (an edit shows in
// the grid's own signals), shown after every button.
GridRowNavigator* VehicleNavigator(QWidget* window, QTableWidget* grid, std::function<void()> rowsChanged,
                                   std::function<void()> shown);

}  // namespace vyr
