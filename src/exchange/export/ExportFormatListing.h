// The listing of a text export format ("EDI 信息列印"): one line per field
// row with its start position, laid out on A4 portrait in millimetres and
// moved to Letter or Legal paper by the printer setting.
#pragma once

#include <string>
#include <vector>

#include "exchange/export/ExportFormatRows.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"

namespace vyr {

struct ExportFormatHeading {
  std::string Code;
  std::string Name;
  std::string FilePath;
  std::string FileSpec;
  std::string Options;  // DTXName
  bool Exists = false;
};

// The catalogue row of a format (code bound); only the code when there is none.
ExportFormatHeading ReadExportFormatHeading(const std::string& code);

Report BuildExportFormatListing(const ExportFormatHeading& heading);

// The listing's rows: record label and SEQ, start position, length, name,
// attribute, fixed string, type, field number, line, start, the part or
// width under "擷取", and the number format.
RowListSource ExportFormatListingRows(const std::vector<ExportFieldRow>& rows);

}  // namespace vyr
