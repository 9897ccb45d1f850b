#include "common/CommonServices.h"

#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/dates/DateFormats.h"
#include "common/db/SharedDatabaseReports.h"
#include "common/files/PathOptions.h"
#include "common/system/NetworkPaths.h"
#include "common/tables/CommonTables.h"
#include "common/text/MainlandText.h"
#include "platform/db/FieldValues.h"
#include "platform/report/ReportMessages.h"

namespace vyr {

void InstallCommonServices() {
  RegisterCommonTables();
  InstallMainlandTextConversion();
  InstallNetworkFolderForms();
  InstallSharedDatabaseMessages();
  InstallReportMessageShower(
      [](const std::string& text, MessageDialogType type) { ShowMessageBox(text, type); });
  // The report preview saves through the program's own save dialog, which
  // starts in the user's files folder.
  InstallReportSaveDialog([](const ReportSaveRequest& report) {
    SaveDialogRequest request;
    request.Title = report.Title;
    request.Filter = report.Filter;
    request.FileName = report.FileName;
    request.FilterIndex = report.FilterIndex;
    request.InitialFolder = UserFilesFolder();
    const SaveDialogAnswer answer = ShowTypedSaveDialog(request);
    return ReportSaveAnswer{answer.Path, answer.FilterIndex};
  });
  // Date fields read as text the way the program's date routines parse them back.
  // A zero date is no date; a zero time is midnight.
  SetFieldDateText([](FieldKind kind, TDateTime value) -> std::string {
    if (value == 0 && kind != FieldKind::Time) return {};
    switch (kind) {
      case FieldKind::Time: return FormatDateTimeGeneral("hh:nn:ss", value);
      case FieldKind::DateTime: return FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", value);
      default: return FormatDateTimeGeneral("yyyy/mm/dd", value);
    }
  });
}

}  // namespace vyr
