// "進階發票與裝箱間資料互傳": the invoice and packing rows of the work copies
// side by side, with the buttons that copy chosen rows from one into the
// other or add packing items into one invoice row.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QRadioButton;
class QTableWidget;

namespace vyr {

class AdvanceIPTransfer;
class Table;
struct AdvancedTransferDialog;

class TAdvanceIPTransferFrm : public QDialog {
  Q_OBJECT

 public:
  // The bodies are Item and Packing of the source folder; FI36 as the
  // data file has it.
  TAdvanceIPTransferFrm(const AdvancedTransferDialog& values, QWidget* parent = nullptr);
  ~TAdvanceIPTransferFrm() override;

  void OneToPackingSBtnClick();
  void AllToPackingSBtnClick();
  void OneToItemSBtnClick();
  void AllToItemSBtnClick();
  void SumToItemSBtnClick();
  void DeleteWholeItem(bool packing);
  void InsertBlankRow(bool packing);
  void DeleteRow(bool packing);
  void OKSBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableWidget* MakeGrid(const char* name);
  void ShowRows(bool packing);
  void ShowPackingNames();
  std::vector<int> SelectedRows(const QTableWidget* grid) const;
  int CurrentRow(const QTableWidget* grid) const;
  void TakeOptions();
  void RunTransfer(bool toPacking, bool all);

  std::string folder_;
  std::unique_ptr<Table> cb22_, cb22d_;
  std::unique_ptr<AdvanceIPTransfer> transfer_;
  QTableWidget* itemGrid_;
  QTableWidget* packingGrid_;
  QRadioButton* toCurrentBtn_;
  QRadioButton* oneItemBtn_;
  QRadioButton* pack1Btn_;
  QCheckBox* areEmptyBox_;
};

// Shows the window modally over dialog.SourceFolder: kDialogOK when it
// closed with OK (the copied marks cleared), else kDialogCancel.
int RunAdvanceIPTransferForm(AdvancedTransferDialog& dialog);

}  // namespace vyr
