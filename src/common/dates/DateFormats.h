// Writing dates as text in ROC and Gregorian patterns, and the small filling
// and cutting helpers used with dates and numbers. The ROC year is the
// Gregorian year minus 1911; the value 0 (no date) always gives an empty text.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/Clock.h"

namespace vyr {

// English month names, January first (parsing and the mmm/mmmm tokens).
extern const char* const kLongMonthNames[12];
extern const char* const kShortMonthNames[12];

// The general date formatting: yyyy, yy, m, mm, mmm, mmmm, d, dd, ddd, dddd,
// h, hh, n, nn, s, ss, z, zzz (an m right after an h is the minute), texts in
// quotes as they stand, every other character as itself.
std::string FormatDateTimeGeneral(std::string_view pattern, TDateTime date);

// The general formatting extended by the ROC tokens: exactly "ee/mm/dd" or
// "eee/mm/dd" give the ROC year in plain digits (115/03/05, 99/12/31); in
// other patterns the first "eeee", "eee" or "ee" is the ROC year (for "ee"
// its last two digits).
std::string FormatDateText(std::string_view pattern, TDateTime date);
// ROC dates as the forms show them: "ee/mm/dd" gives 15/03/05, "eee/mm/dd"
// 115/03/05 (two digits below ROC year 100); other patterns with "eee" or
// "ee" write the ROC year where the token stands.
std::string FormatROCDate(std::string_view pattern, TDateTime date);
std::string FormatDateByPattern(std::string_view pattern, TDateTime date);
// FormatROCDate with the program's date pattern (DateFormatText).
std::string DateToDisplayText(TDateTime date);
// Replaces the first eee (else ee), yyyy (else yy), mm and dd of the pattern
// by zero-padded numbers of the same width; the six common slash patterns go
// to FormatDateText.
std::string FormatDateTokens(std::string_view pattern, TDateTime date);

// Decimal digits zero-padded on the left, of which the last 2 (4) are kept.
std::string ZeroPad2(long long n);
std::string ZeroPad4(long long n);
// width copies of the fill text's first character, then the digits, of which
// the last width characters are kept.
std::string PadIntLeft(long long n, int width, std::string_view fill);
std::string PadFloatLeft(int width, std::string_view fill, double number);
// The text padded with blanks on the right and cut to exactly width bytes.
std::string FitToWidth(std::string_view text, int width);
// The text before its first "."; the whole text when it has none.
std::string TextBeforePoint(std::string_view text);

}  // namespace vyr
