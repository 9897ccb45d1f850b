// The window that sums the packing list's net weights into the declaration
// items ("相加裝箱單淨重至報單"): chooses how the list of assignments is
// filled, lets the user edit it by hand and runs the summing on OK.
#pragma once

#include <QDialog>
#include <vector>

#include "editors/bodytools/PackingNetWeights.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace vyr {

class TSumNetWeightFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSumNetWeightFrm(QWidget* parent = nullptr);

  // Set once a net weight of the items was written, also when the window
  // is then cancelled: the caller reformats them.
  bool Changed = false;

  void OKBtnClick();
  // Fills the list by matching goods names or goods numbers of the packing
  // list with the declaration items, for the user to check before OK.
  void MatchByGoods(bool byNumber);
  // The list in the memo viewer, to print.
  void PrintBBtnClick();

  // The progress of a goods matching ("done / total"), shown only then.
  QLabel* DoLabel;

 private:
  void ApplyMode();
  void ApplyQuantityLayout();
  void PickPackingRows(int row);
  std::vector<NetWeightAssignment> GridRows() const;
  void ShowRows(const std::vector<NetWeightAssignment>& rows);

  QRadioButton* markBtn_;
  QRadioButton* itemBtn_;
  QCheckBox* oneByOneBox_;
  QTableWidget* grid_;
  QWidget* navigator_;
  QCheckBox* specifyNetBox_;
  QCheckBox* clearNetBox_;
  QCheckBox* equalLenBox_;
  QCheckBox* quantityBox_;
  QCheckBox* showTextBox_;
  QPushButton* printBtn_;
  bool quantitiesCompared_ = false;  // the list holds the quantities of a matching
};

struct PackingToolDialog;

// Shows the window modally: kDialogOK when it closed with OK or wrote a net
// weight, which dialog.Transferred then tells.
int RunSumNetWeightForm(PackingToolDialog& dialog);
// Installs the window as the line-item editor's net-weight sum.
void InstallSumNetWeightForm();

}  // namespace vyr
