// The composer's simple print dialog ("列印對話盒"): where the job goes (a
// printer or a PDF file), the pages (all, this page, a range), copies,
// collation and the pause for paper.
#pragma once

#include <QDialog>

#include <string>

#include "common/printing/render/PrinterDevice.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace vyr {

// A push button with its control name, as the print dialogs make them.
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent);
// An up-down from 1 to maximum whose edit keeps its own name, so that what
// the user typed is read as text when the job is confirmed.
QSpinBox* NumberUpDown(QWidget* parent, const char* name, const char* editName, int maximum);

class TPrintDlgForm : public QDialog {
 public:
  // "本頁" is offered only when currentAllowed (a preview job).
  TPrintDlgForm(QWidget* parent, int pageCount, int currentPage, bool currentAllowed, bool pause);

  // Read after OK.
  int FirstPage = 1, LastPage = 1, Copies = 1;
  bool Collate = true, Pause = false;
  // The PDF file this print proposes (a Big5 path): the data file's own
  // name, so that one data file's print never lands in the PDF of the one
  // printed before. While the jobs go to a PDF file, they go to a file of
  // this name in that file's folder; the file question proposes it too.
  // Without a proposal the file question proposes VYR.PDF in the user's
  // files.
  void ProposePdfFile(const std::string& file);
  // The question whether to pause for paper between pages, for jobs that
  // can pause.
  void OfferPause(bool offered);

 protected:
  // Checked by Print before the dialog closes with OK.
  virtual bool ReadyToPrint() { return true; }
  QVBoxLayout* Layout;
  QWidget* PrinterBox;

 private:
  // The system printers, the current choice (which may be a PDF file) and
  // the item that prints to a PDF file: first when there is no printer, and
  // then chosen, so that the job always has somewhere to go.
  void ShowPrinterChoices();
  void PrintCBoxClick();
  // Asks for the PDF file the jobs go to; false when the user cancels.
  bool AskPdfFile();
  // A PDF file that exists is replaced only after a Yes; false on No. A
  // file the save dialog or the printer's own dialog already asked about is
  // not asked again.
  bool ConfirmPdfReplace();
  void PrtDetailBtnClick();
  void FromPageEditExit();
  void EndPageEditExit();
  void CopiesEditExit();
  void PrintBtnClick();
  void CancelBtnClick();

  int pageCount_, currentPage_;
  PrinterChoice shownChoice_;
  std::string pdfProposal_;
  QString confirmedPdf_;
  QComboBox* PrintCBox;
  QRadioButton *PrtAllRBtn, *PrtCurRBtn, *PrtRangeRBtn;
  QWidget* PagePanel;
  QLineEdit *StartPageEdit, *EndPageEdit, *CopiesEdit;
  QSpinBox *SUpDown, *EUpDown, *CopiesUpDown;
  QCheckBox *OrderPageCBox, *WinWaitCBox;
  QWidget *OrderPanel, *NoneOrderPanel;
};

}  // namespace vyr
