/*
 * Reads header and item values of the run, formats them by value code and puts them either into
 * indented XML lines or into a fixed-column UDF record. On the XML side a writer reads or is
 * handed a text, may join, cut or format it, and passes it to WriteFieldElement, which strips
 * marks, checks, escapes and appends to run.XmlMessageLines. On the UDF side FormatUdfValue
 * formats and PutUdfText places. The run carries the shared state: its tables must be open before
 * reading, as a missing one reads as empty, and XmlRefusal has to be looked at once the elements
 * are written.
 */
#include "edi/singlewindow/messages/XmlValues.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <string_view>

#include "common/datafile/DataFileContext.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/DateTimeTexts.h"
#include "common/dates/Dates.h"
#include "common/declaration/Validators.h"
#include "common/files/XmlText.h"
#include "common/text/Big5Text.h"
#include "common/text/CodeTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kGoodsNameField = 4;
constexpr int kShippingMarksEntry = 15721;
// Item fields whose values follow the goods name in brackets.
constexpr int kGoodsDetailFields[] = {141, 142, 143, 144, 145, 146, 147};

std::string IsoDate(TDateTime date) { return FormatDateTimeGeneral("yyyy-mm-dd", date); }
// In these patterns nn is the minutes, mm being the month, and the quoted T is taken literally.
std::string IsoDateTime(TDateTime moment) { return FormatDateTimeGeneral("yyyy-mm-dd\"T\"hh:nn:ss", moment); }

// The whole part of a positive quantity, "0" for a zero quantity, else empty.
std::string WholeNumberText(const std::string& value) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(value, prefix, number, unit, true);
  // Truncated, not rounded: 12.7 gives "12", and 0.5 gives "0" by this branch, not by the zero
  // test below.
  if (number > 0) return std::to_string(static_cast<long long>(std::trunc(number)));
  return IsZeroNumberText(value, prefix, unit) ? "0" : "";
}

std::string UnitText(const std::string& value) {
  std::string prefix, unit;
  double number = 0;
  if (!SplitNumberText(value, prefix, number, unit)) return {};
  unit = Big5UpperCase(Trim(unit));
  // A text with a number but no unit after it gives what stood before the number, neither trimmed
  // nor upper-cased here.
  return unit.empty() ? prefix : unit;
}

// Drops other ASCII characters and stops at the first double-byte one, so digits after a Chinese
// word are not run into the number: "1,234.5KG" gives "1234.5". Several points are all kept.
std::string DigitsAndPoints(const std::string& value) {
  std::string text;
  for (unsigned char c : value) {
    if (c >= 128) break;
    if ((c >= '0' && c <= '9') || c == '.') text += static_cast<char>(c);
  }
  return text;
}

// Cuts the text to limit characters (no limit at 0 or below).
std::string CutToLimit(DXWorkSet& run, const std::string& text, int limit, bool reportCut) {
  if (limit <= 0 || Big5CharCount(text) <= limit) return text;
  // The flag is only raised here, never lowered, so one cut text marks the whole run.
  if (reportCut) run.TextCutFlag = true;
  return Big5LeftChars(text, limit);
}

// Lines joined by a blank (JoinLinesAsText) or, after losing their underline
// marks, by the joiner.
std::string JoinTextLines(const std::vector<std::string>& lines, const std::string& joiner) {
  if (lines.empty()) return {};
  // A single line keeps its underline marks and whatever the joiner is; WriteFieldElement strips
  // the marks later.
  if (lines.size() == 1) return lines[0];
  if (joiner == " ") return JoinLinesAsText(lines, false);
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? joiner : "") + StripUnderlineMarks(lines[i]);
  return text;
}

// Mode C runs the lines together, Y keeps a line break between them, and any other mode uses a
// blank, which sends JoinTextLines through JoinLinesAsText.
std::string ModeJoiner(const DXWorkSet& run) {
  return run.XMLLineBreakMode == 'C' ? "" : run.XMLLineBreakMode == 'Y' ? "\n" : " ";
}

}  // namespace

std::string GetFieldValue(DXWorkSet& run, int field) {
  // Numbers above 9999 are header entries, the rest item fields of the current block, so the
  // number alone decides which table is read.
  if (field > 9999) return run.EntryTable ? Trim(ReadEntryField(*run.EntryTable, field)) : std::string();
  // A block's value comes trimmed.
  return run.BodyTable ? GetBlockFieldValue(run, *run.BodyTable, field) : std::string();
}

bool HasFieldValue(DXWorkSet& run, int field) { return !GetFieldValue(run, field).empty(); }

void ReadHeaderLines(DXWorkSet& run, int field, std::vector<std::string>& lines) {
  // Cleared first, so a caller reusing its vector gets no old lines when there is no header table.
  lines.clear();
  if (run.EntryTable) ReadEntryLines(*run.EntryTable, field, lines, true);
}

namespace {

// A code that formats nothing: the value goes out as it is. Every code that
// formats starts with one of these letters.
bool PlainValueCode(const std::string& code) {
  // Only the first letter is tested. A new formatting code starting with another letter must be
  // added to this string, or FormatXmlValue returns the value before reaching its branch.
  return code.empty() || std::string_view("DSCINnUY").find(code[0]) == std::string_view::npos;
}

}  // namespace

std::string FormatXmlValue(const std::string& value, const std::string& code) {
  if (PlainValueCode(code)) return value;
  TDateTime date = 0;
  if (code == "D") return ParseDateText(value, date) ? IsoDate(date) : "";
  if (code == "DA") {
    // A text none of the patterns reads gives no date at all.
    date = ParseDateAnyPattern(value);
    // A date counts whole days with the time as a fraction, so the bound is the day after:
    // 2050-12-31 18:00 still passes, 2051-01-01 00:00 does not.
    const bool inRange = date >= EncodeDate(1950, 1, 1) && date < EncodeDate(2050, 12, 31) + 1;
    return inRange ? IsoDate(date) : "";
  }
  if (code == "DT") {
    if (value.empty()) return {};
    const TDateTime moment = DateTimeTextToValue(value);
    if (moment <= 0) return {};
    // A moment at exactly midnight goes out as a date alone: 2024-05-01 00:00 gives "2024-05-01",
    // while 13:30 gives "2024-05-01T13:30:00".
    return moment - std::floor(moment) > 0 ? IsoDateTime(moment) : IsoDate(moment);
  }
  // The value is ignored and the current time taken, so the element is written even for an empty
  // field.
  if (code == "ST") return IsoDateTime(Now());
  if (code == "CC") return StripCodePunctuation(value);
  if (code == "I") return WholeNumberText(value);
  if (code == "N") return FormatNumberValue(value, -1);
  if (code == "N0") {
    const std::string number = FormatNumberValue(value, -1);
    // Unlike N, a missing number becomes "0", so the element is still written instead of being
    // left out.
    return number.empty() ? "0" : number;
  }
  if (code == "N4") return FormatNumberValue(value, 4);
  if (code == "N6") return FormatNumberValue(value, 6);
  if (code == "n") return DigitsAndPoints(value);
  if (code == "U") return UnitText(value);
  if (code == "Y") return value == "Y" ? "Y" : "";
  return value;
}

namespace {

// Level 1 and anything below start at the margin; level 3 gives 8 blanks.
std::size_t IndentOf(int level) { return static_cast<std::size_t>(std::max(level - 1, 0) * 4); }

}  // namespace

// The text goes out unescaped, which suits tags; a value belongs in WriteXmlElement, which escapes
// and checks it.
void AddXmlLine(DXWorkSet& run, int level, const std::string& text) {
  std::string& line = run.XmlMessageLines.emplace_back();
  line.reserve(IndentOf(level) + text.size());
  line.append(IndentOf(level), ' ');
  line += text;
}

namespace {

// The first value a message cannot carry is named in the run's refusal.
void RefuseXmlValue(DXWorkSet& run, const std::string& tag, int field, char byte) {
  if (!run.XmlRefusal.empty()) return;
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(byte));
  const std::string where = field > 0 ? "欄位 "_b5 + std::to_string(field) + " " + tag : "XML 元素 "_b5 + tag;
  run.XmlRefusal = where + " 的資料含有控制字元 ("_b5 + code + ")，XML 訊息沒有產生 !"_b5;
}

// The element of a value typed into field (0 when it comes from elsewhere).
// Every value is escaped as text: one wrapped in "<!" and ">" too, which a
// user may type as well as any other. A control byte other than tab and line
// breaks cannot be written in XML at all: the run is refused instead, naming
// the field, so the user mends the value rather than sending one changed
// behind their back.
void WriteFieldElement(DXWorkSet& run, int level, const std::string& tag, const std::string& value,
                       int field) {
  if (value.empty()) return;
  // Only a value holding "_" can carry underline marks; the others are not copied.
  const bool marked = value.find('_') != std::string::npos;
  const std::string stripped = marked ? StripUnderlineMarks(value) : std::string();
  const std::string& text = marked ? stripped : value;
  // Checked before a line is added, so a refused value leaves no half-built element. Writing then
  // goes on with the next elements; only XmlRefusal tells that the message is incomplete.
  if (const std::size_t bad = FindXmlForbiddenByte(text); bad != std::string::npos) {
    RefuseXmlValue(run, tag, field, text[bad]);
    return;
  }
  // The line is built in place, sized once: a message holds tens of
  // thousands of them.
  std::string& line = run.XmlMessageLines.emplace_back();
  // The tag comes with its brackets. The opening takes its full size, the closing "</" plus the
  // tag less its first character, which makes twice the tag plus one.
  line.reserve(IndentOf(level) + 2 * tag.size() + EscapedXmlTextSize(text) + 1);
  line.append(IndentOf(level), ' ');
  line += tag;
  AppendEscapedXmlText(line, text);
  line += "</";
  // Skips the "<" of the tag, so "<Name>" closes as "</Name>". A tag with attributes would repeat
  // them in the closing tag.
  line.append(tag, 1);
}

}  // namespace

void WriteXmlElement(DXWorkSet& run, int level, const std::string& tag, const std::string& value) {
  // Field 0 makes a refusal name only the tag, as the source of the value is not known here.
  WriteFieldElement(run, level, tag, value, 0);
}

void WriteXmlValue(DXWorkSet& run, int level, const std::string& tag, const std::string& value,
                   const std::string& code) {
  WriteXmlElement(run, level, tag, FormatXmlValue(value, code));
}

void WriteXmlField(DXWorkSet& run, int level, const std::string& tag, int field, const std::string& code) {
  std::string value;
  // Code A matters only for header entries, whose lines are trimmed one by one and joined by a
  // blank; on an item field it reads like a plain value.
  if (field > 9999 && code == "A") {
    std::vector<std::string> lines;
    ReadHeaderLines(run, field, lines);
    for (std::size_t i = 0; i < lines.size(); ++i) value += (i ? " " : "") + Trim(lines[i]);
  } else {
    value = GetFieldValue(run, field);
  }
  // A plain value is passed on directly, which spares the copy FormatXmlValue would return.
  if (PlainValueCode(code))
    WriteFieldElement(run, level, tag, value, field);
  else
    WriteFieldElement(run, level, tag, FormatXmlValue(value, code), field);
}

void WriteXmlSlice(DXWorkSet& run, int level, const std::string& tag, const std::string& line, int first,
                   int length) {
  WriteXmlElement(run, level, tag, TrimRight(Big5ColumnSlice(line, first, length)));
}

// With "AB中文" (bytes 1 to 6), first 1 and length 3 give "AB", as 中 crosses the right edge; first 4
// and length 3 give "文", as byte 4 is the second half of 中.
std::string Big5ColumnSlice(const std::string& line, int first, int length) {
  if (first < 1 || length <= 0 || first > static_cast<int>(line.size())) return {};
  std::size_t begin = static_cast<std::size_t>(first - 1);
  // A line shorter than the column gives what it has.
  const std::size_t end = std::min(line.size(), begin + static_cast<std::size_t>(length));
  // The second half of a character that starts before the column is not ours.
  if (!IsBig5CharBoundary(line, begin)) ++begin;
  // After the step above begin may already equal end; the loop then does not run and the result is
  // empty.
  std::size_t cut = begin;
  while (cut < end) {
    const std::size_t size = Big5CharSize(line, cut);
    if (cut + size > end) break;
    cut += size;
  }
  return line.substr(begin, cut - begin);
}

void WriteXmlBlockValues(DXWorkSet& run, int level, const std::string& tag, int field, int limit) {
  if (!run.BodyTable) return;
  std::vector<std::string> lines;
  GetBlockFieldLines(run, *run.BodyTable, field, lines, true, true);
  // Always joined by blanks, whatever the line-break mode, and a cut here does not raise
  // TextCutFlag.
  WriteFieldElement(run, level, tag, CutToLimit(run, JoinTextLines(lines, " "), limit, false), field);
}

void WriteXmlItemText(DXWorkSet& run, int level, const std::string& tag, int field, int limit,
                      bool reportCut) {
  if (!run.BodyTable) return;
  std::vector<std::string> lines;
  GetBlockFieldLines(run, *run.BodyTable, field, lines, true, true);
  std::string text = JoinTextLines(lines, ModeJoiner(run));
  // Field 4 gets the details only when the open body table has ITEM in its name, in upper or lower
  // case.
  const bool itemBody = Big5Find(Big5UpperCase(run.BodyTable->TableName()), "ITEM") != std::string::npos;
  if (field == kGoodsNameField && itemBody &&
      (HasFieldValue(run, 141) || HasFieldValue(run, 142) || HasFieldValue(run, 143))) {
    std::string details;
    // Empty details keep their bar so that each value holds its position: a in 141 and b in 143
    // alone give "[a||b||||]". Values in 144 to 147 alone do not bring out the brackets.
    for (int detail : kGoodsDetailFields) details += (detail == 141 ? "" : "|") + GetFieldValue(run, detail);
    text += " [" + details + "]";
  }
  // The limit covers the bracketed details too, so a long text may lose part of them.
  WriteFieldElement(run, level, tag, CutToLimit(run, text, limit, reportCut), field);
}

void WriteXmlBlockText(DXWorkSet& run, int level, const std::string& tag, int field) {
  if (run.BodyTable)
    WriteFieldElement(run, level, tag, GetBlockFieldText(run, *run.BodyTable, field, "", true), field);
}

namespace {

void WriteHeaderJoined(DXWorkSet& run, int level, const std::string& tag, int field, int limit,
                       bool reportCut, const std::string& joiner) {
  std::vector<std::string> lines;
  ReadHeaderLines(run, field, lines);
  // In mode Y the lines keep their leading and trailing blanks, and so does a single line in every
  // mode.
  if (lines.size() > 1 && run.XMLLineBreakMode != 'Y') {
    for (std::string& line : lines) line = Trim(line);
  }
  std::string text = CutToLimit(run, JoinTextLines(lines, joiner), limit, reportCut);
  // The search goes by character because "~" can also be the second byte of a Big5 character. It
  // runs after the cut, so the marks count towards the limit.
  if (field == kShippingMarksEntry && Big5Find(text, "~") != std::string::npos) {
    std::vector<std::string> marks = TextToLines(text);
    for (std::string& mark : marks) {
      // Only one "~" at the start of a line is removed; others stay in the text.
      if (!mark.empty() && mark[0] == '~') mark.erase(0, 1);
    }
    text.clear();
    for (std::size_t i = 0; i < marks.size(); ++i) text += (i ? "\r\n" : "") + marks[i];
  }
  WriteFieldElement(run, level, tag, text, field);
}

}  // namespace

void WriteXmlHeaderText(DXWorkSet& run, int level, const std::string& tag, int field, int limit) {
  WriteHeaderJoined(run, level, tag, field, limit, false, " ");
}

void WriteXmlHeaderLines(DXWorkSet& run, int level, const std::string& tag, int field, int limit,
                         bool reportCut) {
  WriteHeaderJoined(run, level, tag, field, limit, reportCut, ModeJoiner(run));
}

// Columns and widths count characters, a Big5 double-byte character counting
// as one: a Chinese text keeps its width in characters and the fields after
// it keep their columns.
void PutUdfText(std::string& record, const std::string& text, int column, int width) {
  // Big5LeftChars gives the whole text for a count of 0.
  const auto leftChars = [](const std::string& from, int count) {
    return count > 0 ? Big5LeftChars(from, count) : std::string();
  };
  const std::string value = leftChars(Trim(text), width);
  const int before = std::max(column - 1, 0);
  const int held = Big5CharCount(record);
  // The record is too short, so blanks fill the gap: "XY" at column 6 of "ABC" gives "ABC  XY".
  // Nothing is padded after the value; the next one placed fills up to its own column.
  if (held <= before) {
    record += std::string(static_cast<std::size_t>(before - held), ' ') + value;
    return;
  }
  // Only as many characters as the value holds are replaced, not the full width: "xy" at column 3
  // of "ABCDEFG" gives "ABxyEFG".
  record = leftChars(record, before) + value + Big5CopyFromChar(record, before + Big5CharCount(value) + 1);
}

// Returns the formatted text before PutUdfText trims it and cuts it to width. An empty result
// leaves the record untouched, and decimals matters only for codes N and n.
std::string FormatUdfValue(std::string& record, const std::string& value, int column, int width,
                           const std::string& code, int decimals) {
  std::string text;
  TDateTime date = 0;
  if (code == "D" || code == "d-") {
    text = ParseDateText(value, date) ? IsoDate(date) : "";
  } else if (code == "d") {
    text = ParseDateText(value, date) ? FormatDateTimeGeneral("yyyymmdd", date) : "";
  } else if (code == "t" || code == "t:") {
    text = ParseTimeText(value, date) ? FormatDateTimeGeneral(code == "t" ? "hhnnss" : "hh:nn:ss", date) : "";
  } else if (code == "DT") {
    const TDateTime moment = value.empty() ? 0 : DateTimeTextToValue(value);
    text = moment > 0 ? IsoDateTime(moment) : "";
  } else if (code == "I") {
    text = WholeNumberText(value);
    // Zero-filled to the width: with width 5, "42" becomes "00042" and zero "00000". A longer
    // number keeps its last five digits.
    if (text == "0") {
      text = std::string(static_cast<std::size_t>(std::max(width, 0)), '0');
    } else if (!text.empty()) {
      text = static_cast<int>(text.size()) > width
                 ? text.substr(text.size() - static_cast<std::size_t>(width))
                 : std::string(width - text.size(), '0') + text;
    }
  } else if (code == "N" || code == "n") {
    text = FormatNumberValue(value, decimals);
    // Code n sends a zero where N would leave the column blank.
    if (code == "n" && text.empty()) text = "0";
    if (!text.empty() && decimals == -1 && static_cast<int>(text.size()) > width) {
      text = text.substr(text.size() - static_cast<std::size_t>(width));
    } else if (!text.empty() && decimals >= 0) {
      const auto point = text.find('.');
      std::string whole = text.substr(0, point);
      std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
      // One place goes to the point. With width 10 and 2 decimals the whole part gets 7: "12.5"
      // becomes "0000012" and "50", together "0000012.50".
      const int wholeWidth = decimals > 0 ? width - decimals - 1 : width;
      const auto fit = [](std::string digits, int n) {
        if (n < 0) n = 0;
        return static_cast<int>(digits.size()) > n
                   ? digits.substr(digits.size() - static_cast<std::size_t>(n))
                   : std::string(n - digits.size(), '0') + digits;
      };
      whole = fit(whole, wholeWidth);
      if (decimals > 0) {
        fraction.resize(static_cast<std::size_t>(decimals), '0');
        text = whole + "." + fraction;
      } else {
        text = whole;
      }
    }
  } else if (code == "ST" || code == "CC" || code == "U" || code == "Y") {
    text = FormatXmlValue(value, code);
  } else {
    // Codes not named above, 58 and X8 among them, place the value as it is.
    text = value;
  }
  if (text.empty()) return text;
  PutUdfText(record, text, column, width);
  // The kind follows directly after the field's full width, however short the value: column 10 and
  // width 17 put it at 27. X8 adds it only when the text passes as a business number.
  if (code == "58" || (code == "X8" && CheckBusinessIDNo(text))) PutUdfText(record, "58", column + width, 3);
  return text;
}

}  // namespace vyr
