// The memo print: any list of text lines as a report, one line to a detail
// band (the report engine never splits a band, so a long memo flows over
// as many pages as it needs), with the page number at the foot.
#pragma once

#include <string>
#include <vector>

#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"

namespace vyr {

inline constexpr const char* kMemoLineField = "Line";

// fontSize 0 and an empty fontName keep the report's 11-point font.
Report BuildMemoPrintReport(const std::string& title, double fontSize = 0, const std::string& fontName = {});
// The rows of the report: the heading and a blank line first when a heading
// is given, then the lines.
RowListSource MemoPrintRows(const std::string& heading, const std::vector<std::string>& lines);

}  // namespace vyr
