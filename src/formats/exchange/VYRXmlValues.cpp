/*
 * Turns one stored value into lines of exchange XML: the text itself as OriginData and beside it
 * the reading that fits, be it a number with its side texts, a DeclNo or a date. DataKindOf
 * settles the kind from the parameter table, and for entries also from words in their name. An
 * empty kind means undecided: WriteXMLValueBreakdown then tries number, date with time and plain
 * date in that order, and a success closes off the later ones.
 */
#include "common/Global.h"
#include "common/datafile/RoleTables.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/XmlText.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
#include "formats/exchange/VYRXml.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

using namespace literals;

namespace {

std::string XmlDateText(TDateTime date) { return FormatDateTimeGeneral("yyyy/mm/dd", date); }
std::string XmlTimeText(TDateTime time) { return FormatDateTimeGeneral("hh:nn:ss", time); }

std::string Without(const std::string& text, const std::string& part) {
  return part.empty() ? text : Big5ReplaceAll(text, part, "");
}

// A text that is no number gives the default, whichever it is.
bool ReadsAsNumber(const std::string& text) {
  // Two defaults are needed because the text may be a default itself: "-1" gives -1 both times and
  // counts as a number, while "KGS" gives -1 and then -2.
  const std::string trimmed = Trim(text);
  return !trimmed.empty() &&
         !(TextToFloatOrDefault(trimmed, -1) == -1 && TextToFloatOrDefault(trimmed, -2) == -2);
}

// The kind an entry's name suggests; words tried in this order.
std::string KindByEntryName(const std::string& name) {
  struct Word {
    const char* Text;
    const char* Kind;
  };
  // The first word found decides, so a name with both 日期 and 號碼 gives "D". The blank in " NO"
  // keeps a name like NOTE from matching.
  static const Word words[] = {{"DATE", "D"}, {"日期", "D"}, {"編號", "A"}, {"號碼", "A"}, {"辨識", "A"},
                               {"郵箱", "A"}, {"地址", "A"}, {"名稱", "A"}, {"註記", "A"}, {"動別", "A"},
                               {"類別", "A"}, {"方式", "A"}, {"代碼", "A"}, {"代號", "A"}, {"帳號", "A"},
                               {"港口", "A"}, {"說明", "A"}, {"是否", "A"}, {"CODE", "A"}, {" NO", "A"},
                               {"金額", "N"}, {"數量", "N"}, {"件數", "N"}};
  const std::string upper = Big5UpperCase(name);
  for (const Word& word : words)
    if (Big5Find(upper, LocalizeWording(Utf8ToBig5(word.Text))) != std::string::npos) return word.Kind;
  return {};
}

// The number breakdown; true (kind becomes "N") when the value was taken as
// a number.
bool WriteNumberBreakdown(std::vector<std::string>& lines, const std::string& value, int indent) {
  std::string lead, tail;
  double number = 0;
  SplitNumberText(value, lead, number, tail, true, true);
  const std::size_t paren = tail.find('(');
  if (paren != std::string::npos) tail.resize(paren);
  // Zero is the doubtful case, as number also starts out as 0. The value less lead and tail must
  // then read as 0 or more; unreadable text falls to -1 and fails.
  const bool countsAsNumber =
      number > 0 || TextToFloatOrDefault(Without(Without(value, lead), tail), -1) >= 0;
  const int leadChars = Big5CharCount(lead);
  const int tailChars = Big5CharCount(tail);
  const bool rejected = leadChars == 1 || leadChars == 2 || tailChars == 1 || tailChars == 2 ||
                        (!lead.empty() && !tail.empty());
  bool accepted = !rejected && countsAsNumber && leadChars <= 6 && tailChars <= 10 && number < 9e12;
  // A lone ' or % would fail as a one-character tail, so it is let through here, under the lower
  // limit of 9e10.
  if (rejected && (tail == "'" || tail == "%") && lead.empty() && countsAsNumber && number < 9e10)
    accepted = true;
  if (!accepted || ReadsAsNumber(lead) || ReadsAsNumber(tail)) return false;
  // For 5% the Value is 0.05, while TailingData still carries the sign.
  if (tail == "%") number /= 100;
  AddXmlElement(lines, indent, "LeadingData", lead);
  AddXmlElement(lines, indent, "Value", FloatToPlainText(number));
  AddXmlElement(lines, indent, "TailingData", tail);
  return true;
}

}  // namespace

std::string TrimPrintMarks(std::string text) {
  if (!text.empty() && text.front() == '~') text.erase(0, 1);
  if (!text.empty() && text.front() == '_') text.erase(0, 1);
  // The byte of '_' (0x5F) can also be the second half of a Big5 character, so it goes only where
  // a character starts.
  if (!text.empty() && text.back() == '_' && IsBig5CharBoundary(text, text.size() - 1)) text.pop_back();
  return text;
}

std::string StripTags(const std::string& line) {
  const std::string trimmed = Trim(line);
  std::string result;
  bool inTag = false;
  // A '>' outside a tag is kept, and a '<' that is never closed swallows the rest: "1>0" stays,
  // "a<b" gives "a".
  for (const char c : trimmed) {
    if (c == '<')
      inTag = true;
    else if (c == '>' && inTag)
      inTag = false;
    else if (!inTag)
      result += c;
  }
  return result;
}

void AddXmlElement(std::vector<std::string>& lines, int indent, const std::string& name,
                   const std::string& value) {
  const std::string text = TrimPrintMarks(value);
  if (text.empty()) return;
  lines.push_back(XmlIndent(indent) + "<" + name + ">" + EscapeXmlText(text) + "</" + name + ">");
}

void AddCDataElement(std::vector<std::string>& lines, int indent, const std::string& name,
                     const std::vector<std::string>& values) {
  // The first line carries the opening tag, the last the closing one, a single value both; an
  // empty list writes nothing. Later lines get no indent, since blanks inside CDATA belong to the
  // text.
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string line = CDataContent(TrimPrintMarks(values[i]));
    if (i == 0) line = XmlIndent(indent) + "<" + name + "><![CDATA[" + line;
    if (i + 1 == values.size()) line += "]]></" + name + ">";
    lines.push_back(std::move(line));
  }
}

std::string XmlIndent(int blanks) {
  return std::string(static_cast<std::size_t>(blanks > 0 ? blanks : 0), ' ');
}

std::string DataKindOf(const std::string& type, int number, const std::string& name) {
  if (type == "E" && number == 16138) return Global.IEType == "E" ? "A" : "N";
  if (type == "E" && number == 11546) return "N";
  std::string kind;
  for (const TParameter& parameter : ParameterTable()) {
    if (type != parameter.BodyLetter || parameter.DefaultFieldNo != number) continue;
    kind = parameter.Kind;
    break;
  }
  if (kind.empty() && type == "E") kind = KindByEntryName(name);
  return kind;
}

void WriteXMLValueBreakdown(std::vector<std::string>& lines, const std::string& type, int number,
                            const std::string& value, int indent, const std::string& name) {
  const std::string text = TrimPrintMarks(value);
  if (Trim(text).empty())
    lines.push_back(XmlIndent(indent) + "<OriginData/>");
  else
    lines.push_back(XmlIndent(indent) + "<OriginData>" + EscapeXmlText(text) + "</OriginData>");
  std::string kind = DataKindOf(type, number, name);
  // An undecided value with one of these signs is not tried as a number, so 2024/01/05 is left for
  // the date readings below.
  if (kind == "N" || (kind.empty() && text.find_first_of("-=/()") == std::string::npos)) {
    if (WriteNumberBreakdown(lines, text, indent)) kind = "N";
  }
  if (kind == "C") {
    std::string declNo = RemoveUnquotedBlanks(text);
    // Twelve characters get two blanks back after the second: AB1234567890 becomes AB, two blanks,
    // 1234567890, which makes 14. A result of another length writes no DeclNo.
    if (declNo.size() == 12) declNo = declNo.substr(0, 2) + "  " + declNo.substr(2);
    if (declNo.size() == 14) AddXmlElement(lines, indent, "DeclNo", declNo);
  }
  bool dated = false;
  if (kind == "@" || kind.empty()) {
    const std::size_t blank = text.find(' ');
    TDateTime date = 0, time = 0;
    // Both halves around the first blank must parse; otherwise neither is written, and an
    // undecided value goes on to the plain date.
    if (blank != std::string::npos && ParseDateText(Trim(text.substr(0, blank)), date) &&
        ParseTimeText(Trim(text.substr(blank + 1)), time)) {
      AddXmlElement(lines, indent, "Date", XmlDateText(date));
      AddXmlElement(lines, indent, "Time", XmlTimeText(time));
      dated = true;
    }
  }
  if (!dated && (kind == "D" || kind.empty())) {
    TDateTime date = 0;
    if (!ParseDateText(Trim(text), date)) date = ParseDateAnyPattern(Trim(text));
    if (date != 0) AddXmlElement(lines, indent, "Date", XmlDateText(date));
  }
}

}  // namespace vyr::exchange
