// The messages of the report preview (a file it cannot write, where a file
// went), its save dialog and its printing. The program shows them through
// its own message box, file dialog and print dialog, which live above the
// platform, so it installs them here; until then messages go straight to
// the user-interaction port, the save dialog answers as a cancelled one and
// the preview offers no printing.
#pragma once

#include <functional>
#include <string>

#include "platform/interaction/UiPort.h"
#include "platform/report/ReportDocument.h"

namespace vyr {

// Shows a Big5 text as a message of the given type.
using ReportMessageShower = std::function<void(const std::string& text, MessageDialogType type)>;

// An empty shower puts back the default.
void InstallReportMessageShower(ReportMessageShower shower);
void ShowReportError(const std::string& text);
void ShowReportInformation(const std::string& text);

// What the preview's save dialog shows (Big5 texts); FilterIndex is the
// 1-based entry of Filter ("description|mask|...") shown first.
struct ReportSaveRequest {
  std::string Title;
  std::string Filter;
  std::string FileName;
  int FilterIndex = 1;
};

// The path chosen (empty when cancelled) and the 1-based file type chosen.
struct ReportSaveAnswer {
  std::string Path;
  int FilterIndex = 1;
};

using ReportSaveDialog = std::function<ReportSaveAnswer(const ReportSaveRequest& request)>;

// An empty dialog puts back the default.
void InstallReportSaveDialog(ReportSaveDialog dialog);
ReportSaveAnswer ShowReportSaveDialog(const ReportSaveRequest& request);

// Prints the pages through the program's print dialog, which tells where
// a PDF went and reports a print that failed; currentPage is 1-based.
using ReportPrinting = std::function<void(const ReportDocument& document, int currentPage)>;

// An empty printing puts back the default, which prints nothing.
void InstallReportPrinting(ReportPrinting printing);
bool ReportPrintingInstalled();
void PrintReportThroughProgram(const ReportDocument& document, int currentPage);

}  // namespace vyr
