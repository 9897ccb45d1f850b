// The duty-payment certificate of a single-window duty notice, on plain
// paper with the form and stamps (FullForm) or as data on the pre-printed
// form at the user's offsets. The duty list sets the notice, loads it and
// shows the page; a shown certificate marks the notice printed.
#pragma once

#include <string>

#include "edi/singlewindow/dutycert/DutyPaymentData.h"
#include "platform/report/ReportDocument.h"

class QWidget;

namespace vyr {

class TDX5110ReportFrm {
 public:
  explicit TDX5110ReportFrm(QWidget* owner = nullptr) : owner_(owner) {}

  std::string AppNo;
  TDateTime SendDateTime = 0;
  std::string RCVRefNo;
  std::string DatabaseName;  // "" the main database
  bool FullForm = true;
  // The pre-printed form's shift in millimetres.
  double HOffset = 0;
  double VOffset = 0;

  // Reads the notice and lays out the page, with empty fields (after its
  // message) when the notice is gone; true when the page is ready.
  bool LoadDutyPaymentData();
  const ReportDocument& Document() const { return document_; }
  const DutyPaymentData& Data() const { return data_; }
  // Previews the page (print and PDF from there), then marks the notice
  // printed.
  void ShowReport();
  // Marks the notice printed, as ShowReport does once the page was shown.
  void AfterPrint();

 private:
  QWidget* owner_ = nullptr;
  DutyPaymentData data_;
  ReportDocument document_;
  bool loaded_ = false;
  bool firstPrint_ = true;
};

}  // namespace vyr
