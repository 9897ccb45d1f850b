// The plain form preview ("預覽列印"): the forms of a batch list laid out by
// FormPreviewPages, shown page by page with zoom, and sent to a printer, a
// fax printer, a printer-font port, a text file or a Word document.
#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "print/preview/FormPreviewOutput.h"
#include "print/preview/FormPreviewPages.h"
#include "print/printing/PrintingHooks.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace vyr {

class TBreakOffForm;

class TPreviewForm : public QDialog {
 public:
  explicit TPreviewForm(QWidget* parent = nullptr);
  ~TPreviewForm() override;

  // Set before InitBatchForms.
  bool ShowAfterCompose = false;
  std::string SourceFormFolder;  // the folder of the caller's CB20
  std::vector<std::string> BatchFormList;
  // The file the last ExportText wrote.
  std::string LastExportFileName;

  // Lists the batch, loads its first form and lays out its pages; false
  // after the message naming what is missing.
  bool InitBatchForms();
  bool LoadSelectedForm();
  void ReleaseFormData();

  // Outputs (each leaves the preview on the page it showed).
  void PrintPagesWithDialog();
  void PrinterFontPrintWithDialog();
  void ExportText();
  // Every form of the list: one job a form, all forms in one fax job, or
  // printer-font jobs. reload off: the first form is loaded already.
  void BatchPrintForms(bool reload);
  void BatchFaxForms(bool reload);
  void BatchPrinterFontPrint(bool reload);

  // Every form of the list on the printer: one job a form, or with
  // oneJob all pages of all forms in one (a fax).
  bool PrintFormsToPrinter(QPrinter& printer, bool oneJob, bool reload);
  // Prints the pages from..to of the loaded form as one job on the
  // printer; false when the printer cannot start.
  bool PrintPagesTo(QPrinter& printer, int from, int to);

  int PageCount() const { return pages_ ? pages_->PageCount() : 0; }
  int CurrentPage() const { return page_; }
  int Zoom() const { return zoom_; }
  void ShowPage(int page);
  void ZoomOutSBtnClick();
  void ZoomInSBtnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void DrawCurrentPage();
  void UpdateButtons();
  bool SelectForm(int index);
  void BatchPrtSBtnClick(int tag);
  // Runs the printer-font job of the loaded form's pages.
  PrinterFontOutcome SendPrinterFonts(const PrinterFontChoice& choice);

  std::unique_ptr<FormPreviewPages> pages_;
  int page_ = 1, zoom_ = 100, selected_ = 0;
  std::unique_ptr<TBreakOffForm> breakOff_;
  QScrollArea* ScrollBox;
  QLabel* PaperImage;
  QPushButton *RealSizeSBtn, *ScreenSizeSBtn, *ZoomOutSBtn, *ZoomInSBtn;
  QPushButton *FirstSBtn, *PriorSBtn, *NextSBtn, *LastSBtn;
  QPushButton *PrinterSetupSBtn, *RealFontPrtSBtn, *OutTextSBtn;
  QPushButton *BatchPrtSBtn, *BatchRealSBtn, *BatchFaxSBtn, *ExitSBtn;
  QCheckBox* PrintBkgCBox;
  QComboBox* BatchFormCBox;
  QLabel *PageLabel, *ZoomLabel;
};

}  // namespace vyr
