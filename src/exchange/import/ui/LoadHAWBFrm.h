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
  QRadioButton *ItemRBtn, *BodyRBtn, *eTradeRBtn;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void FillGrid();
  // Writes the grid's rows to HAWB when they changed; false when refused.
  bool PostPendingEdits();

  bool mapOpen_ = false;
  bool edited_ = false;
};

}  // namespace vyr
