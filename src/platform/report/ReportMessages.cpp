/*
 * Routes the preview's messages, save dialog and printing to handlers held in three static
 * std::function objects, one for each service. The Install functions replace the held handler, and
 * the calling functions look it up again at each call, so an installation takes effect from the
 * next call on. While a handler is empty, its service falls back to a default.
 */
#include "platform/report/ReportMessages.h"

#include <utility>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

ReportMessageShower& InstalledShower() {
  // Built on first use, so a handler can be installed even during static initialization of another
  // source file.
  static ReportMessageShower shower;
  return shower;
}

ReportSaveDialog& InstalledReportSaveDialog() {
  static ReportSaveDialog dialog;
  return dialog;
}

ReportPrinting& InstalledReportPrinting() {
  static ReportPrinting printing;
  return printing;
}

void ShowReportMessage(const std::string& text, MessageDialogType type) {
  if (const ReportMessageShower& shower = InstalledShower()) {
    shower(text, type);
    return;
  }
  MessageRequest request;
  request.Text = Big5ToUtf8(text);
  request.DialogType = type;
  CurrentUiPort().ShowMessage(request);
}

}  // namespace

void InstallReportMessageShower(ReportMessageShower shower) { InstalledShower() = std::move(shower); }

void ShowReportError(const std::string& text) { ShowReportMessage(text, mtError); }

void ShowReportInformation(const std::string& text) { ShowReportMessage(text, mtInformation); }

void InstallReportSaveDialog(ReportSaveDialog dialog) { InstalledReportSaveDialog() = std::move(dialog); }

ReportSaveAnswer ShowReportSaveDialog(const ReportSaveRequest& request) {
  if (const ReportSaveDialog& dialog = InstalledReportSaveDialog()) return dialog(request);
  // The empty path means cancelled; the requested filter index is handed back unchanged.
  return {{}, request.FilterIndex};
}

void InstallReportPrinting(ReportPrinting printing) { InstalledReportPrinting() = std::move(printing); }

bool ReportPrintingInstalled() { return static_cast<bool>(InstalledReportPrinting()); }

void PrintReportThroughProgram(const ReportDocument& document, int currentPage) {
  if (const ReportPrinting& printing = InstalledReportPrinting()) printing(document, currentPage);
}

}  // namespace vyr
