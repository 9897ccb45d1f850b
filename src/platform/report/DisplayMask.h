// Display masks of printed values, as the report components apply them:
// number patterns ("#,##0.00", "###,###", "0.0;(0.0);-") and date patterns
// ("yyyy/mm/dd", "hh:nn").
#pragma once

#include <string>
#include <string_view>

#include "platform/report/ReportValue.h"

namespace vyr {

// The system's short date format, the default of dates printed without a mask.
inline constexpr std::string_view kDefaultDateMask = "yyyy/mm/dd";

// "#" a digit printed only when needed, "0" a digit always printed, "," the
// thousands separator (anywhere in the integer part), "." the decimal point,
// text in quotes and other characters around the digits as written. Up to
// three sections for positive, negative and zero values. A mask without
// digit places prints itself.
std::string FormatNumberMask(double value, std::string_view mask);

// yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s; other characters as written.
std::string FormatDateMask(TDateTime date, std::string_view mask);

// The printed text of a value: texts as they are, numbers through the mask
// (shortest form without one), dates through the mask or the short date
// format, empty values as an empty text.
std::string FormatReportValue(const ReportValue& value, std::string_view mask);

}  // namespace vyr
