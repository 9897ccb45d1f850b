// "搜尋 HAWB 資料": loads the house air waybills of the open manifest's MAWB
// number, and edits the HAWB table that maps their fields.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace vyr {

class GridRowNavigator;
enum class RowPost;

class TLoadHAWBFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TLoadHAWBFrm(QWidget* parent = nullptr);

  void ExecBtnClick();
  void EditSBtnClick();
  void OKBtnClick();
  void HAWBDateEditExit();
  // The body table chosen on the edit panel: "I", "T" or "X".
  std::string BodyUsage() const;

  QLineEdit *MAWBEdit, *HAWBDateEdit;
  QListWidget* HAWBLBox;
  QCheckBox *EmptyItemCBox, *EmptyEntryCBox;
  QPushButton *ExecBtn, *ExitBtn, *OKBtn;
  QToolButton* EditSBtn;
  QLabel* ShowPanel;
  QWidget* EditPanel;
  QTableWidget* HAWBDBGrid;
  GridRowNavigator* HAWBDBNavigator;
  QRadioButton *ItemRBtn, *BodyRBtn, *eTradeRBtn;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void FillGrid();
  // Posts the row being edited; false when it was refused.
  bool PostPendingEdits();
  int HAWBCell(int row, int column) const;
  // Refuses a row with a number 0; otherwise the table takes the grid's rows.
  RowPost HAWBTableBeforePost(int row);
  // Deletes the current row once the user confirmed it.
  void HAWBTableDelete();
  bool StoreGridRows();

  bool mapOpen_ = false;
};

}  // namespace vyr
