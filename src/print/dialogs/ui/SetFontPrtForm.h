// The printer-font print dialog ("設定實體字列表機參數"): printer model, port,
// serial speed, copies, page range and the pause at page changes; and the
// connection window shown while a printer-font job reaches its port.
#pragma once

#include <QDialog>

#include "print/dialogs/PrinterFontSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace vyr {

class TSetFontPrtForm : public QDialog {
 public:
  explicit TSetFontPrtForm(QWidget* parent = nullptr);
  // 1 a batch (no copies, no range), 2 the port settings alone, else one
  // form of pageCount pages; then shows the stored model, port and speed.
  void SetLayoutMode(int mode, int pageCount);
  PrinterFontEntries Entries() const;
  PrinterFontChoice Choice;

  QComboBox *PrtModelCBox, *OutPortCBox, *BaudRateCBox;
  QLabel* BaudRateLabel;
  // Each number is an edit with up-down arrows stepping by one and stopping
  // at its limits: copies 1 to 99, pages 1 to the job's page count.
  QSpinBox *CopyUpDown, *FromPageUpDown, *ToPageUpDown;
  QLineEdit *CopyNoEdit, *FromPageEdit, *ToPageEdit;
  QRadioButton *AllRBtn, *PagesRBtn;
  QWidget *CopyNoPanel, *PrtParamPanel, *RangePanel, *PageRangePanel;
  QCheckBox* PrtWaitCBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PrintBtnClick();
  void OutPortCBoxChange();
  int pageCount_ = 1;
};

// Installs this dialog as the printer-font choice of the preview and the
// print-forms dialog, and the connection window of printer-font jobs.
void InstallPrinterFontDialogs();

}  // namespace vyr
