/*
 * A format takes a save when its own switches apply and its type filter accepts the declaration
 * type; header formats are asked before item formats, and the first match ends the search.
 */
#include "exchange/dbexport/DbExportSelection.h"

#include "exchange/dbexport/DbExportRun.h"

namespace vyr {

bool AutoExportFormatTakes(const TExportDBaseEntry& format, const std::string& appType) {
  if (!ExportFormatApplies(format.DBAuto, format.LoginUser, format.ExportIE, format.ExportSYS)) return false;
  DbExportFileRow row;
  row.AppType = appType;
  // AppNo is not demanded here, so a row holding nothing but the type is enough for the filter.
  return PassesAppTypeFilter(format.ByAppType, row, false);
}

bool AnyAutoExportFormatTakes(const std::string& appType) {
  for (int i = 0; i < Global.ExportDBaseEntryCount; ++i)
    if (AutoExportFormatTakes(Global.ExportDBaseEntries[static_cast<std::size_t>(i)], appType)) return true;
  for (int i = 0; i < Global.ExportDBaseBodyCount; ++i)
    if (AutoExportFormatTakes(Global.ExportDBaseBodies[static_cast<std::size_t>(i)], appType)) return true;
  return false;
}

}  // namespace vyr
