#include "platform/report/ReportMessages.h"

#include <utility>

#include "platform/interaction/UiPort.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

ReportErrorShower& InstalledShower() {
  static ReportErrorShower shower;
  return shower;
}

ReportSaveDialog& InstalledReportSaveDialog() {
  static ReportSaveDialog dialog;
  return dialog;
}

}  // namespace

void InstallReportErrorShower(ReportErrorShower shower) { InstalledShower() = std::move(shower); }

void ShowReportError(const std::string& text) {
  if (const ReportErrorShower& shower = InstalledShower()) {
    shower(text);
    return;
  }
  MessageRequest request;
  request.Text = Big5ToUtf8(text);
  request.DialogType = mtError;
  CurrentUiPort().ShowMessage(request);
}

void InstallReportSaveDialog(ReportSaveDialog dialog) { InstalledReportSaveDialog() = std::move(dialog); }

ReportSaveAnswer ShowReportSaveDialog(const ReportSaveRequest& request) {
  if (const ReportSaveDialog& dialog = InstalledReportSaveDialog()) return dialog(request);
  return {{}, request.FilterIndex};
}

}  // namespace vyr
