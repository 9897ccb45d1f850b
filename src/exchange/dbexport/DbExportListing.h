// The printed listings of one database export format: the header format's
// ("匯出資料至資料庫格式代碼[表頭尾]") and the item format's ("[表身]"), with the
// format's settings in the page header and one line per row.
#pragma once

#include <string>
#include <vector>

#include "common/db/ExportDBaseFormats.h"
#include "exchange/dbexport/DbExportFormatRows.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"

namespace vyr {

struct DbExportListingHeading {
  std::string Code;
  std::string Kind;       // the target kind's list text
  std::string Naming;     // the naming mode's list text
  std::string Customers;  // the customer box's text
  TExportDBaseBody Format;
};

// "[alias].name" when the format has an alias, else the name.
std::string DbExportListingDataName(const TExportDBaseEntry& format);
// The item listing's "列印的條件" and "分項的依據".
std::string DbExportPrintConditions(const TExportDBaseBody& format);
std::string DbExportSplitText(const TExportDBaseBody& format);

Report BuildDbExportListing(bool items, const DbExportListingHeading& heading);
RowListSource DbExportListingRows(bool items, const std::vector<DbExportFormatRow>& rows);

}  // namespace vyr
