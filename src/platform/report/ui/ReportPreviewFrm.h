// The preview window of computed report pages: page navigation, zoom,
// printing through the program's print dialog and saving as PDF, text or a
// workbook.
#pragma once

#include <QDialog>

#include <string>

#include "platform/report/ReportDocument.h"

class QLabel;
class QPrinter;
class QScrollArea;

namespace vyr {

class ReportPageView;

class ReportPreviewFrm : public QDialog {
  Q_OBJECT

 public:
  explicit ReportPreviewFrm(ReportDocument document, QWidget* parent = nullptr);

  int PageIndex() const { return page_; }
  int PageCount() const { return static_cast<int>(document_.Pages.size()); }
  double Zoom() const { return zoom_; }
  const ReportDocument& Document() const { return document_; }

  // 0-based; clamped to the pages there are.
  void ShowPage(int index);
  void SetZoom(double zoom);
  // The zoom at which the page fills the width of the window.
  void FitWidth();
  // Saves as text when the name ends in ".txt", as a workbook when it ends
  // in ".xlsx", as PDF when it ends in ".pdf"; any other name is refused. A
  // failure is reported to the user and returns false.
  bool SaveAs(const std::string& fileName);
  bool Print(QPrinter& printer);

 private:
  void AskAndPrint();
  void AskAndSave();
  void UpdateControls();

  ReportDocument document_;
  int page_ = 0;
  double zoom_ = 1.0;
  ReportPageView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
};

// Shows the pages in a modal preview.
void PreviewReport(ReportDocument document, QWidget* parent = nullptr);

}  // namespace vyr
