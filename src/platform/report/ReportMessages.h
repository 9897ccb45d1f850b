// The messages of the report preview (a file it cannot write, a print that
// failed) and its save dialog. The program shows them through its own
// message box and file dialog, which live above the platform, so it installs
// them here; until then messages go straight to the user-interaction port
// and the save dialog answers as a cancelled one.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// Shows a Big5 error text.
using ReportErrorShower = std::function<void(const std::string& text)>;

// An empty shower puts back the default.
void InstallReportErrorShower(ReportErrorShower shower);
void ShowReportError(const std::string& text);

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

}  // namespace vyr
