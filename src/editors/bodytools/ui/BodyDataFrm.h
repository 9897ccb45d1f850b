// "表身單行資料輸入視窗": the fields of the current item's numbered row that
// a master-form block lists, typed outside the item grid.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "editors/body/SpecialWindows.h"
#include "editors/bodytools/BlockFieldList.h"

class QTableWidget;

namespace vyr {

class TBodyDataFrm : public QDialog, public FieldTableWindow {
  Q_OBJECT

 public:
  // The fields of the named block, their texts empty until set.
  explicit TBodyDataFrm(const std::string& blockName, QWidget* parent = nullptr);

  int ShowModal() override;
  // Shows the table's texts in the grid, and takes the grid's texts back.
  void ShowFieldTable();
  void OKBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<BlockField> fields_;
  QTableWidget* grid_;
};

std::unique_ptr<FieldTableWindow> MakeBodyDataWindow(const std::string& blockName);

}  // namespace vyr
