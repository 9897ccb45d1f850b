// The condensed-list window: asks, shows the progress and builds the list.
#pragma once

#include <QDialog>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vyr {

class TCondenseFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCondenseFrm(QWidget* parent = nullptr);

  // Set by the caller before the window is shown.
  bool Stat05Allowed = false;
  int FI62Parameter = 0;
  // 1 by tariff number, 2 by item number, 0 neither; set by OK.
  int SortMode = 0;

  void OKBtnClick();

 protected:
  // F1 opens the window's help page.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* askPanel_;
  QWidget* workPanel_;
  QLabel* itemNoLabel_;
  QRadioButton* ccCodeBtn_;
  QRadioButton* itemNoBtn_;
  QCheckBox* bigDescBox_;
  QCheckBox* brandBox_;
  QCheckBox* govCodeBox_;
  QCheckBox* govCodeYBBox_;
  QPushButton* okBtn_;
  QProgressBar* progress_;
};

}  // namespace vyr
