// "車輛報單資料": the vehicles of the current item (body and engine numbers,
// one per row) and its named vehicle data fields: the fixed ones (model
// year, model, fuel ...) and those of a master-form block.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "editors/body/SpecialWindows.h"
#include "editors/bodytools/BlockFieldList.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace vyr {

// The fields every vehicle data window lists first.
const std::vector<BlockField>& FixedCarFields();

class GridRowNavigator;

class TCarDataFrm : public QDialog, public CarDataWindow {
  Q_OBJECT

 public:
  // The fixed fields and those of the named block ("CarEditor" when empty).
  explicit TCarDataFrm(const std::string& blockName, QWidget* parent = nullptr);

  int ShowModal() override;
  // Shows the values set before showing.
  void ShowValues();
  void OKBtnClick();
  void CancelBtnClick();
  void DeleteVehicleRow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowRecordLabel();

  std::vector<BlockField> fields_;
  QTableWidget *carGrid_, *fieldGrid_;
  GridRowNavigator* carNavigator_;
  QLabel* recordLabel_;
  QCheckBox* copyBox_;
  QLineEdit* blockEdit_;
  bool changed_ = false;
  bool loading_ = false;
};

std::unique_ptr<CarDataWindow> MakeCarDataWindow(const std::string& blockName);

}  // namespace vyr
