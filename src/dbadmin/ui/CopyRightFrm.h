// TCopyRightFrm, "著作權說明": the program's picture and the product's
// notices; a click on the data maintainer's line converts the database to
// the mainland code page, after asking.
#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

namespace vyr {

class TCopyRightFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TCopyRightFrm(QWidget* owner = nullptr);

  void DatabaseMaintainerLabelClick();
  void ExitSBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* DatabaseMaintainerLabel = nullptr;
  QToolButton* ExitSBtn = nullptr;
};

}  // namespace vyr
