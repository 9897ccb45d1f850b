#include "common/CommonServices.h"

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/db/SharedDatabaseReports.h"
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
  InstallReportErrorShower([](const std::string& text) { ShowMessageBox(text, mtError); });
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
