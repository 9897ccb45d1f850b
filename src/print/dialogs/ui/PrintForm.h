// The print-forms dialog ("列印表單"): the printable forms of the loaded
// master form, one at a time or as the data file's batch-print list, handed
// to the page composer for preview, printing and fax.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "common/printing/BatchPrintLists.h"
#include "print/dialogs/PrintableForms.h"
#include "print/dialogs/ui/FormPickerGrids.h"
#include "print/dialogs/ui/FormPickingParts.h"

class QComboBox;
class QKeyEvent;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;

namespace vyr {

class TPrintForm : public QDialog {
 public:
  explicit TPrintForm(QWidget* parent = nullptr);

  // 0 main window or file manager, 1 an editor, 2 open on InitialFormName.
  int OpenMode = 0;
  std::string InitialFormName;

  // The commands, also for callers and tests.
  void PreviewSBtnClick();
  void PrintSBtnClick();
  void RealPrintSBtnClick();
  void FaxSBtnClick();
  void AddBatchBitBtnClick();
  void DelBatchBitBtnClick();
  // The output devices of the selected batch line.
  void SetupBitBtnClick();
  // A batch line dragged from its row and dropped at a row boundary.
  void DropBatchLine(int from, int row);
  // A letter or digit typed in the master grid or the sub-form grid.
  void SearchGridByKey(bool subGrid, char key);
  void SetBatchMode(bool batch);
  // The form list the commands compose: the chosen form, or the batch lines
  // that apply to the open data file.
  std::vector<std::string> FormList() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void FilterFormsByClass(const std::string& formClass);
  // The chosen form's library: its printable sub-forms in their own grid,
  // shown only for a form that draws on a library.
  void FormTableAfterScroll();
  // The chosen reference: the form, or form "." sub-form when the sub-form
  // grid was entered last.
  std::string FormReference() const;
  // Composes the list (preview: deferred, on show) and runs the output.
  enum class Output { Preview, Print, Fax, RealFont, ByDevices };
  void Run(Output output);
  void ShowBatchList();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Alt with Left or Up focuses the master grid, with Right or Down the
  // sub-form grid while it is shown.
  bool FocusGridByArrow(const QKeyEvent& key);
  // The keys the window takes before its controls: Alt with an arrow or
  // with one of the batch list's letters.
  bool FormKey(const QKeyEvent& key);
  // For the customer Kestrane: a G1DP sub-form of the G1DP form prints one
  // of the added forms only, and the first declaration form previewed is
  // kept in header entry 10863 of the data file.
  static bool OwnCustomerIsKestrane();
  void AdjustPrintOneOfAdding();
  void KeepPreviewedDeclarationForm(const std::vector<std::string>& list);
  static constexpr int kPreviewedFormEntry = 10863;
  bool printOneOfAdding_ = false;

  FormPickerState picker_;
  BatchListBox batch_;
  bool batchChanged_ = false, registryFound_ = false, batchMode_ = false;
  QComboBox* ClassCBox;
  QWidget* ClassPanel;
  QTableWidget *FormDBGrid, *SubFormDBGrid;
  QWidget* ListPanel;
  QListWidget* BatchLBox;
  QPushButton *SingleSBtn, *BatchSBtn, *AddBatchBitBtn, *DelBatchBitBtn, *PrtBitBtn, *SetupBitBtn;
  QPushButton *PreviewSBtn, *PrintSBtn, *RealPrintSBtn, *FaxSBtn, *ExitSBtn;
};

}  // namespace vyr
