// "傳裝箱單箱號至產證": the list of packing item ranges and the certificate
// items that receive their carton numbers, entered by hand, written on OK.
#pragma once

#include <QDialog>
#include <vector>

#include "editors/bodytools/CartonNumbersToCertificate.h"

class QCheckBox;
class QTableWidget;

namespace vyr {

class TTransPakgCNo2ECFAFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TTransPakgCNo2ECFAFrm(QWidget* parent = nullptr);

  // Set once a carton number was written, also when the window is then
  // cancelled: the caller shows the certificate items again.
  bool Changed = false;

  void OKBtnClick();

 private:
  std::vector<CartonAssignment> GridRows() const;

  QTableWidget* grid_;
  QCheckBox* clearBox_;
};

struct PackingToolDialog;

// Shows the window modally: kDialogOK when it closed with OK or wrote a
// carton number, which dialog.Transferred then tells.
int RunTransPakgCNo2ECFAForm(PackingToolDialog& dialog);

}  // namespace vyr
