// "傳裝箱單箱號至產證": the list of packing item ranges and the certificate
// items that receive their carton numbers, entered by hand (with the
// packing-row picker) or matched by goods, written on OK.
#pragma once

#include <QDialog>
#include <vector>

#include "editors/bodytools/CartonNumbersToCertificate.h"

class QCheckBox;
class QLabel;
class QPushButton;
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
  // Fills the list by matching goods names or goods numbers of the packing
  // list with the certificate items, for the user to check before OK.
  void MatchByGoods(bool byNumber);
  // The list in the memo viewer, to print.
  void PrintBBtnClick();

 private:
  // The picker of packing rows for the range of the row.
  void PickPackingRows(int row);
  std::vector<CartonAssignment> GridRows() const;

  QTableWidget* grid_;
  QCheckBox* clearBox_;
  QCheckBox* equalLenBox_;
  QPushButton* printBtn_;
  QLabel* doLabel_;
};

struct PackingToolDialog;

// Shows the window modally: kDialogOK when it closed with OK or wrote a
// carton number, which dialog.Transferred then tells.
int RunTransPakgCNo2ECFAForm(PackingToolDialog& dialog);

}  // namespace vyr
