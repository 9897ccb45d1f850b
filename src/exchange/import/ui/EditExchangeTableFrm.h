// "進出口資料轉換表維護": edits which entry or field of the other master form
// (import or export) feeds each header entry and body field of the loaded one.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "exchange/import/counterpart/ExchangeMap.h"

class QLabel;
class QStackedLayout;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vyr {

class GridRowNavigator;

class TEditExchangeTableFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditExchangeTableFrm(QWidget* parent = nullptr);
  ~TEditExchangeTableFrm() override;

  void CB21BtnClick();
  void CB22BtnClick();
  void OpenDataFileSBtnClick();
  // Reads the other master form; the label names it or reads "尚未指定".
  void OpenSourceMasterForm(const std::string& file);
  // True when a number differs from the one the master form was loaded with.
  bool Changed() const;

  QLabel* MainTableNameLabel;
  QToolButton* OpenDataFileSBtn;
  QPushButton *CB21Btn, *CB22Btn, *ExitBtn;
  QTableWidget *CB21DBGrid, *CB22DBGrid;
  GridRowNavigator* CBDBNavigator;

 protected:
  void done(int result) override;

 private:
  void FillGrids();
  void SourceNoEdited(QTableWidget* grid, int row, int column);

  QStackedLayout* grids_;
  std::vector<exchange::ExchangeMapRow> entries_, fields_;
  std::vector<exchange::ExchangeMapRow> loadedEntries_, loadedFields_;
  bool sourceOpen_ = false;
  bool filling_ = false;
};

}  // namespace vyr
