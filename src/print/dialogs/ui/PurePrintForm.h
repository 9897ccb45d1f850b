// The form picker of the plain preview ("列印表單"), used in place of the
// print-forms dialog when UseNormalPrevFrm is on: a master form or library
// sub-form, or the data file's batch-print list, handed to TPreviewForm.
#pragma once

#include <QDialog>

#include <functional>

#include <string>
#include <vector>

#include "common/printing/BatchPrintLists.h"
#include "print/dialogs/PrintableForms.h"
#include "print/dialogs/ui/FormPickerGrids.h"
#include "print/dialogs/ui/FormPickingParts.h"

class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;

namespace vyr {

class TPreviewForm;

class TPurePrintForm : public QDialog {
 public:
  explicit TPurePrintForm(QWidget* parent = nullptr);

  // The commands, also for callers and tests.
  void PreviewSBtnClick();
  void PrintSBtnClick();
  void RealPrintSBtnClick();
  void FaxSBtnClick();
  void AddBatchBitBtnClick();
  void DelBatchBitBtnClick();
  void SingleTBtnClick();
  void BatchTBtnClick();
  bool BatchMode() const { return batchMode_; }
  // The forms a command runs: the chosen form, or the batch lines that
  // apply to the open data file (the chosen form when there are none).
  std::vector<std::string> FormList() const;
  const std::vector<std::string>& BatchLines() const { return batch_.Items; }
  const std::string& FormSearchText() const { return picker_.FormSearch; }
  // Called with the preview made ready for a command, before its output
  // (tests look at it there); the output then runs unless it returns false.
  std::function<bool(TPreviewForm&)> BeforeOutput;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  enum class Output { Preview, Print, RealFont, Fax };
  void Run(Output output);
  void ShowSingleLayout();
  void ShowBatchLayout();
  void FormTableAfterScroll();
  std::string FormReference() const;
  void ShowBatchList();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Alt with an arrow moves to the form grid (Left, Up) or to the shown
  // sub-form grid (Right, Down), making it the source; false for other keys.
  bool FocusGridByArrow(const QKeyEvent& key);

  FormPickerState picker_;
  BatchListBox batch_;
  bool batchChanged_ = false, registryFound_ = false, batchMode_ = false;
  QTableWidget *FormDBGrid, *SubFormDBGrid;
  QWidget* ListPanel;
  QListWidget* BatchLBox;
  QPushButton *SingleTBtn, *BatchTBtn, *AddBatchBitBtn, *DelBatchBitBtn;
  QPushButton *PreviewSBtn, *PrintSBtn, *RealPrintSBtn, *FaxSBtn, *ExitSBtn;
};

}  // namespace vyr
