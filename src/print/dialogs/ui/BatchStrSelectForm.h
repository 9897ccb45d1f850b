// The output-device dialog of one batch-print line ("設定批次列印的輸出設備"):
// printers with pages and copies, printer-font printers on a parallel port
// and file outputs, read from the line and written back on OK.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/printing/BatchPrintListsDevices.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vyr {

// The printers QPrinterInfo lists.
std::vector<std::string> InstalledPrinterNames();

class TBatchStrSelectForm : public QDialog {
 public:
  explicit TBatchStrSelectForm(const std::string& line, PrinterListSource printers = InstalledPrinterNames,
                               QWidget* parent = nullptr);

  // The line shown; after OK the line written.
  std::string Line;

  // The save dialog of a file output: the file chosen (empty: cancelled)
  // and the file type picked (from 1). Tests answer it.
  std::function<std::string(int kind, int& variant)> ChooseFile;

  void OKBtnClick();
  // The page panel of a slot: a printer row (10 + row), a printer-font
  // printer (0 to 2) or a file output (3 + kind).
  void OpenPagePanel(int slot);
  // Stores the panel's values in its slot; false (after the message) when a
  // page is not a number or "N".
  bool OKSetPageBitBtnClick();
  void CancelSetPageBitBtnClick();
  void GetFileNameSBtnClick(int kind);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPrinterList();
  DevicePages& Slot(int slot);
  void ShowChoice();
  void FontPrinterTicked(int kind, bool ticked);
  void FileTicked(int kind, bool ticked);
  // Leaving a page edit that holds no page number: the message, and the
  // focus goes back to it.
  void EditPageExit(QLineEdit* edit);

  std::vector<std::string> printers_;
  BatchDeviceChoice choice_;
  int pageSlot_ = -1;
  bool checkingPage_ = false;
  QPushButton* CancelSetPageBitBtn = nullptr;
  QWidget* MainPanel;
  QListWidget* WinCLBox;
  QLabel* NonePrintLB;
  std::vector<QCheckBox*> printerBoxes_;
  std::vector<QPushButton*> printerPageButtons_;
  std::array<QCheckBox*, kFontPrinterKinds> fontBoxes_{};
  std::array<QComboBox*, kFontPrinterKinds> portBoxes_{};
  std::array<QPushButton*, kFontPrinterKinds> fontPageButtons_{};
  std::array<QCheckBox*, kFileOutputKinds> fileBoxes_{};
  std::array<QLineEdit*, kFileOutputKinds> fileEdits_{};
  std::array<QPushButton*, kFileOutputKinds> filePageButtons_{};
  QWidget* SetPagePanel;
  QLineEdit *SPageEdit, *EPageEdit, *PageCntEdit;
  QLabel* PageCntLB;
  QPushButton *OKBtn, *CancelBtn;
};

// Installs the dialog as the device editor of batch-print lines.
void InstallBatchDeviceDialog();

}  // namespace vyr
