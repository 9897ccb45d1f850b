/*
 * Settles which sheet is meant and turns cell values into the text of a CSV file. ChooseSheet
 * resolves a name or number, asking through the installed query for "?"; the other functions clean
 * texts, write out date serials, and join and save the lines. The query is the one piece of state
 * kept between calls, so it must be installed before a "?" can be answered.
 */
#include "formats/spreadsheet/SheetCsvText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "common/datafile/FieldValueConversion.h"
#include "common/files/TextFiles.h"
#include "common/text/NumberTexts.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

SheetNameQuery& InstalledSheetNameQuery() {
  static SheetNameQuery query;
  return query;
}

// The comparison is exact, byte for byte, and of two equal names the first wins.
int FindSheetName(const std::string& name, const std::vector<std::string>& sheetNames) {
  for (std::size_t i = 0; i < sheetNames.size(); ++i)
    if (sheetNames[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

void InstallSheetNameQuery(SheetNameQuery query) { InstalledSheetNameQuery() = std::move(query); }

namespace spreadsheet {

bool ChooseSheet(const std::string& sheetSpec, const std::vector<std::string>& sheetNames, int& index,
                 std::string& message) {
  std::string sheet = sheetSpec;
  index = 0;
  if (!sheet.empty()) {
    bool byName = false;
    if (sheet == "?") {
      const auto& query = InstalledSheetNameQuery();
      std::string answer;
      if (!query || !query("輸入工作表 (Sheet) 名稱或號碼"_b5, "工作表名稱或號碼：　"_b5, answer))
        answer.clear();
      sheet = answer;
      // A cancelled question leaves an empty text, looked up as a name.
      byName = sheet.empty();
    }
    // Quotes force a name: "2" in quotes is the sheet called 2, not the second one.
    if (!byName && sheet.size() >= 2 && sheet.front() == '"' && sheet.back() == '"') {
      sheet = sheet.substr(1, sheet.size() - 2);
      byName = true;
    }
    if (!byName) {
      std::int64_t number = -1;
      if (!TryTextToInt(sheet, number)) number = -1;
      // Numbers count from 1, the index from 0: 3 gives 2. 0 stays 0 and so also means the first
      // sheet. Text that is no number, and -1 itself, falls back to a look-up as a name, while -2
      // stays negative and is refused below.
      if (number > 0) --number;
      byName = number == -1;
      // Limited before the cast, so that a huge number cannot wrap into a valid index.
      index = static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(number, 1 << 30), -(1 << 30)));
    }
    if (byName) index = FindSheetName(sheet, sheetNames);
  }
  if (index < 0 || index >= static_cast<int>(sheetNames.size())) {
    message = "找不到工作表 ("_b5 + sheet + ") 名稱或號碼 !"_b5;
    return false;
  }
  return true;
}

std::string CleanCellText(const std::string& text, bool removeNul) {
  std::string result;
  result.reserve(text.size());
  // CR, LF, ESC and NUL are below 0x40 and so never the second byte of a
  // Big5 character.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The pair is tested before the lone CR; otherwise the CR would go alone and its LF would
    // stay.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (c == '\r' || c == '\x1B' || (removeNul && c == '\0')) continue;
    result += c;
  }
  return result;
}

namespace {

// The serial as a date text when its day lies from first to last, else as its number.
std::string SerialDateText(double serial, double first, double last) {
  // Rounding down, not toward zero, keeps the time part from turning negative before day 0: -1.25
  // is day -2 plus 0.75.
  double day = std::floor(serial);
  if (!std::isfinite(serial) || day < first || day > last) return GeneralFloatText(serial);
  std::int64_t seconds = std::llround((serial - day) * 86400.0);
  // Rounding can fill the day: 45000.999999 leaves 86399.91 seconds, rounded to 86400, so it
  // becomes midnight of the next day, which may now lie past last.
  if (seconds >= 86400) {
    day += 1;
    seconds -= 86400;
    if (day > last) return GeneralFloatText(serial);
  }
  const DateParts date = DecodeDate(day);
  char text[32];
  // A serial a fraction of a second off midnight is not whole, so it keeps its time part 00:00:00.
  if (seconds == 0 && serial == std::floor(serial)) {
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.Year, date.Month, date.Day);
  } else {
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", date.Year, date.Month, date.Day,
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
  }
  return text;
}

}  // namespace

std::string DateCellText(double serial) {
  static const double first = EncodeDate(1980, 1, 1);
  static const double last = EncodeDate(2100, 1, 1);
  return SerialDateText(serial, first, last);
}

std::string ShownDateCellText(double serial) {
  static const double first = EncodeDate(1, 1, 1);
  static const double last = EncodeDate(9999, 12, 31);
  return SerialDateText(serial, first, last);
}

std::string CsvRowLine(const std::vector<std::string>& values) {
  std::string line;
  std::string escaped;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += ',';
    CsvEscapeValue(values[i], false, escaped);
    // An empty value still gives a pair of quotes, so the line has as many fields as there are
    // values.
    line += '"' + escaped + '"';
  }
  return line;
}

std::string MissingWorkbookMessage(const std::string& source) {
  return "Excel 檔 ["_b5 + source + "] 不存在 !"_b5;
}

std::string OpenWorkbookFailedMessage() { return "開啟工作表時失敗, 請查看是否已被 MS Excel 開啟 !"_b5; }

std::string WorkbookFailedMessage(const std::string& source, const std::string& reason) {
  if (reason.empty()) return OpenWorkbookFailedMessage();
  return "無法讀取 Excel 檔 ["_b5 + source + "] !"_b5 + "\r\n" + reason;
}

std::string SaveCsvFailedMessage(const std::string& csvFile) {
  return "存成 ["_b5 + csvFile + "] 時失敗 !"_b5;
}

// The detail in error is dropped; on success message is left as it was.
bool SaveCsvLines(const std::vector<std::string>& lines, const std::string& csvFile, std::string& message) {
  std::string error;
  if (SaveTextLines(lines, csvFile, error)) return true;
  message = SaveCsvFailedMessage(csvFile);
  return false;
}

}  // namespace spreadsheet
}  // namespace vyr
