/*
 * Rewrites a date text from one layout into another by way of a TDateTime. The chosen combo items
 * pass through ToDateFormatOf, and the bare formats it gives steer ReadToDateInput and then
 * WriteToDateOutput. Reading goes by the runs of digits and hardly looks at the separators, while
 * writing follows the format character by character. ROC years are the Western year less 1911,
 * added on reading and taken off on writing. Nothing is kept between calls but the two fixed
 * lists.
 */
#include "editors/entry/DateConversion.h"

#include <cctype>
#include <cstdint>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextOperations.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// Starts with Sunday because WriteToDateOutput indexes it with DayOfWeek less 1.
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The runs of digits of a text, as numbers.
std::vector<std::int64_t> DigitRuns(const std::string& text) {
  std::vector<std::int64_t> runs;
  std::string digits;
  // The added blank closes a run that reaches the end of the text; without it the last number
  // would be lost.
  for (const char c : text + " ") {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else if (!digits.empty()) {
      runs.push_back(TextToIntDef(digits, 0));
      digits.clear();
    }
  }
  return runs;
}

}  // namespace

// Each format is padded to 22 bytes before its example, the width at which ToDateFormatOf cuts. A
// new item must keep to that, or part of the example ends up in the format.
const std::vector<std::string>& ToDateInputFormats() {
  static const std::vector<std::string> formats{
      "yy/mm/dd              01/12/31", "yyyy/mm/dd            2001/12/31", "eee/mm/dd             90/12/31",
      "eeemmdd               901231", "eee  mm  dd           90  12  31"};
  return formats;
}

// The same 22 bytes apply here, with each Chinese character counting as two.
const std::vector<std::string>& ToDateOutputFormats() {
  static const std::vector<std::string> formats{
      "mmm dd, yyyy          DEC 31, 2001",      "mmmm dd, yyyy         December 31,2001",
      "ddd, mmm dd, yyyy     MON, DEC 31, 2001", "dddd, mmmm dd, yyyy   Monday, December 31, 2001",
      "yy/mm/dd              01/12/31",          "yyyy/mm/dd            2001/12/31",
      "mm/dd/yy              12/31/01",          "mm/dd/yyyy            12/31/2001",
      "eee/mm/dd             90/12/31",          "mm/dd/eee             12/31/90",
      "eee年mm月dd日         90年12月31日"_b5,   "yy年mm月dd日          01年12月31日"_b5,
      "yyyy年mm月dd日        2001年12月31日"_b5, "eee  mm  dd           90  12  31"};
  return formats;
}

std::string ToDateFormatOf(const std::string& item) { return Trim(Big5SafeHead(item, 22)); }

bool ReadToDateInput(const std::string& text, const std::string& inFormat, TDateTime& date) {
  const std::string trimmed = Trim(text);
  std::vector<std::int64_t> parts = DigitRuns(trimmed);
  const bool roc = inFormat.rfind("eee", 0) == 0;
  // Digits typed without separators form one run, which is split from the right: 901231 gives 90,
  // 12 and 31. Five to seven characters leave one to three for the year.
  if (inFormat == "eeemmdd" && parts.size() == 1 && trimmed.size() >= 5 && trimmed.size() <= 7) {
    // The ROC year is what stands before the month and the day.
    const std::int64_t n = parts[0];
    parts = {n / 10000, n / 100 % 100, n % 100};
  }
  // Three runs are taken as year, month and day whatever stands between them, so "2001-12-31" also
  // reads as "yyyy/mm/dd". For a ROC format 90 becomes 2001.
  if (parts.size() == 3) {
    int year = static_cast<int>(parts[0]);
    if (roc)
      year += 1911;
    else if (year < 100)
      year += year < 50 ? 2000 : 1900;  // two-digit years stand for 1950 to 2049
    return TryEncodeDate(year, static_cast<int>(parts[1]), static_cast<int>(parts[2]), date);
  }
  // A ROC date typed all in one goes through the program's date reading.
  return roc && ParseDateText(RemoveAllOf(trimmed, " "), date);
}

std::string WriteToDateOutput(TDateTime date, const std::string& outFormat) {
  const DateParts parts = DecodeDate(date);
  const std::string& f = outFormat;
  std::string out;
  for (std::size_t at = 0; at < f.size();) {
    // Chinese characters are copied whole, since their second byte can equal a letter such as 'd'
    // or 'm' and would be taken for a token.
    const std::size_t size = Big5CharSize(f, at);
    if (size > 1) {
      out += f.substr(at, size);
      at += size;
      continue;
    }
    auto starts = [&](const char* token) {
      return f.compare(at, std::char_traits<char>::length(token), token) == 0;
    };
    const std::string dayName = kDays[DayOfWeek(date) - 1];
    const std::string monthName = kMonths[parts.Month - 1];
    // Longer tokens are tested before the shorter ones they begin with; with "dd" first, "dddd"
    // would come out as the day number twice.
    if (starts("dddd")) {
      out += dayName, at += 4;
    } else if (starts("ddd")) {
      out += dayName.substr(0, 3), at += 3;
    } else if (starts("dd")) {
      out += ZeroPad2(parts.Day), at += 2;
    } else if (starts("mmmm")) {
      out += monthName, at += 4;
    } else if (starts("mmm")) {
      out += monthName.substr(0, 3), at += 3;
    } else if (starts("mm")) {
      out += ZeroPad2(parts.Month), at += 2;
    } else if (starts("yyyy")) {
      out += std::to_string(parts.Year), at += 4;
    } else if (starts("yy")) {
      out += ZeroPad2(parts.Year % 100), at += 2;
    } else if (starts("eee")) {
      // Not padded: 2001 gives "90" and 2012 gives "101".
      out += std::to_string(parts.Year - 1911), at += 3;
    } else {
      out += f[at++];
    }
  }
  return out;
}

}  // namespace vyr
