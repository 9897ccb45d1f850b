// The batch print of many data files ("列印表單資料檔"): one form, or one
// sub-form of a library, composed for every data file of a list and
// previewed, printed, printed in printer fonts or faxed in one run.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;

namespace vyr {

class FormPickerGrids;

class TPrintBatchForm : public QDialog {
 public:
  explicit TPrintBatchForm(QWidget* parent = nullptr);

  // The data files as full paths; empty: the open data file.
  std::vector<std::string> DataFileList;

  void PreviewSBtnClick();
  void PrintSBtnClick();
  void RealPrintSBtnClick();
  void FaxSBtnClick();
  FormPickerGrids& Grids() { return *grids_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  enum class Output { Preview, Print, RealFont, Fax };
  void Run(Output output);

  FormPickerGrids* grids_;
  QPushButton *PreviewSBtn, *PrintSBtn, *RealPrintSBtn, *FaxSBtn, *ExitSBtn;
};

// The dialog over the data files at paths, shown modally.
void ShowBatchPrintDialog(const std::vector<std::string>& paths);

}  // namespace vyr
