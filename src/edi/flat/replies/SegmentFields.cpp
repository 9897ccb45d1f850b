/*
 * Cuts fixed-position fields out of Big5 segment lines, turns them into tags, numbers and dates,
 * and loads the lines of recent reply files. The tag, qualifier and date functions all read
 * through SegmentField, so its clipping and trimming apply to them too. Unusable input comes back
 * as an empty string or 0, which callers have to test for.
 */
#include "edi/flat/replies/SegmentFields.h"

#include <cctype>

#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/files/RetryLineReaders.h"
#include "common/text/NumberTexts.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

// Without the cast, Big5 bytes above 127 would be negative where char is signed and would be
// trimmed as blanks.
bool IsSegmentBlank(char byte) { return static_cast<unsigned char>(byte) < 33; }

// True for an empty text as well, so the length has to be checked separately.
bool AllSegmentDigits(std::string_view text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Expects digits only; the slices passed here have at most four, far from overflowing an int.
int SegmentDigitsValue(std::string_view text) {
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// yyyymmdd followed by hhmm or hhmmss (timeDigits 0, 4 or 6).
TDateTime DateTimeOfDigits(std::string_view text, std::size_t timeDigits) {
  if (text.size() != 8 + timeDigits || !AllSegmentDigits(text)) return 0;
  TDateTime date = 0;
  if (!TryEncodeDate(SegmentDigitsValue(text.substr(0, 4)), SegmentDigitsValue(text.substr(4, 2)),
                     SegmentDigitsValue(text.substr(6, 2)), date))
    return 0;
  if (timeDigits == 0) return date;
  const int hour = SegmentDigitsValue(text.substr(8, 2));
  const int minute = SegmentDigitsValue(text.substr(10, 2));
  const int second = timeDigits == 6 ? SegmentDigitsValue(text.substr(12, 2)) : 0;
  // A bad time voids the whole value: 202403012460 gives 0, not the bare date.
  if (hour > 23 || minute > 59 || second > 59) return 0;
  return date + EncodeTime(hour, minute, second, 0);
}

}  // namespace

std::string SegmentField(std::string_view line, int position, int length) {
  if (position < 1 || length <= 0) return {};
  std::size_t start = static_cast<std::size_t>(position - 1);
  if (start >= line.size()) return {};
  std::size_t size = static_cast<std::size_t>(length);
  // The field starts on the second half of a character: skip that byte and shorten the field by
  // one, so that its end stays put. With a character in positions 3-4, position 4 length 3 reads
  // positions 5-6.
  if (!IsBig5CharBoundary(line, start)) {
    ++start;
    // The test sees the size before the decrement, so a one-byte field that is only half a
    // character is empty.
    if (size-- <= 1 || start >= line.size()) return {};
  }
  std::string_view field = Big5SafeHead(line.substr(start), size);
  while (!field.empty() && IsSegmentBlank(field.front())) field.remove_prefix(1);
  // A trailing byte below 33 may be the second half of a character.
  while (!field.empty() && IsSegmentBlank(field.back()) && IsBig5CharBoundary(field, field.size() - 1))
    field.remove_suffix(1);
  return std::string(field);
}

std::string SegmentTag(std::string_view line) { return SegmentField(line, 1, 3); }

std::string SegmentQualifier(std::string_view line) { return SegmentField(line, 6, 3); }

double SegmentNumber(std::string_view text) { return TextToFloatOrDefault(text, 0); }

TDateTime ParseReplyDate(std::string_view line, int position, int length, std::string_view format) {
  std::string text = SegmentField(line, position, length);
  // The declared field length decides, not the text found: length 6 makes 991231 into 19991231 and
  // 240105 into 20240105. An empty field becomes just "20", which fails the length check later and
  // gives 0.
  if (length == 6 || length == 10 || (format == "202" && length == 12))
    text = (!text.empty() && text[0] == '9' ? "19" : "20") + text;
  if (format == "101" || format == "102") return DateTimeOfDigits(text, 0);
  if (format == "201") return DateTimeOfDigits(text, 4);
  if (format == "202") return DateTimeOfDigits(text, 6);
  return 0;
}

TDateTime ParseDutyNoticeDate(std::string_view text) {
  std::string date(text);
  // 2403 becomes 240301 and so the first of March 2024.
  if (date.size() == 4) date += "01";
  return ParseReplyDate(date, 1, 6, "101");
}

bool LoadRecentReplyFile(const std::string& path, std::vector<std::string>& lines, TDateTime& changed) {
  lines.clear();
  if (!LocalFileExists(path)) return false;
  changed = FileChangeTime(path);
  // An old file is refused with no lines, but its change time has already been written to changed.
  if (changed < Today() - 7) return false;
  std::vector<std::string> loaded;
  if (!LoadTerminatedLinesRetry(path, loaded)) return false;
  for (const std::string& line : loaded) {
    std::size_t from = 0;
    // "A\rB" gives two lines, while "A\r" gives only "A". The from == 0 test below keeps an empty
    // line as an empty line.
    for (std::size_t cr = line.find('\r'); cr != std::string::npos; cr = line.find('\r', from)) {
      lines.push_back(line.substr(from, cr - from));
      from = cr + 1;
    }
    if (from < line.size() || from == 0) lines.push_back(line.substr(from));
  }
  return true;
}

std::size_t MessageEnd(const std::vector<std::string>& lines, std::size_t first) {
  for (std::size_t i = first + 1; i < lines.size(); ++i)
    if (SegmentTag(lines[i]) == "UNT") return i + 1;
  return lines.size();
}

}  // namespace vyr
