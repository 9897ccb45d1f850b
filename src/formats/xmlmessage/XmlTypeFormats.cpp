/*
 * Turns the lines of one field value into the text its reference asks for. FormatByType is the way
 * in: for some types it first removes marker lines, then the first letter of the type code selects
 * the helper that builds the text. The repeating types M and S return one line or word per call,
 * chosen by RepeatIndex, and report the total in RepeatCount. Findings such as a shortened text or
 * a bad check digit go into Notes, and a list of containers goes into Collected instead of the
 * text. Nothing is remembered between calls.
 */
#include "formats/xmlmessage/XmlTypeFormats.h"

#include <algorithm>
#include <cctype>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/XmlText.h"
#include "common/text/Big5Text.h"
#include "common/text/CodeTexts.h"
#include "common/text/FormatText.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Dates outside this span are read again with the built-in patterns.
constexpr TDateTime kFirstPlausibleDate = 18264;  // 1950-01-01
constexpr TDateTime kLastPlausibleDate = 55153;   // 2050-12-31

// Cutting needs both a start and a length above 0; with either one missing the whole line is used.
std::string Slice(const std::string& line, const TDTXFormatRec& format) {
  if (format.Start > 0 && format.Length > 0) return CopyBytes(line, format.Start, format.Length);
  return line;
}

std::string FirstLine(const std::vector<std::string>& lines) {
  return lines.empty() ? std::string() : lines[0];
}

std::string FirstNonEmptyLine(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (!Trim(line).empty()) return line;
  return {};
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

// Only the tail is dropped, so empty lines between others keep their place; a line of blanks does
// not count as empty.
void DropTrailingEmpty(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

// A text cut to length bytes (above 0) on a character boundary.
std::string CutToLength(const std::string& text, int length, XmlFormatNotes& notes) {
  // The note is set only when something is lost. The result can be shorter than length: three
  // two-byte characters cut to 5 bytes leave two of them, 4 bytes.
  if (length <= 0 || static_cast<int>(text.size()) <= length) return text;
  notes.Cut = true;
  return std::string(Big5SafeHead(text, static_cast<std::size_t>(length)));
}

// The lines as one text: further lines trimmed and joined with a blank, with
// none before a line that starts with a Chinese character.
std::string JoinAsText(const std::vector<std::string>& lines, const TDTXFormatRec& format,
                       XmlFormatNotes& notes) {
  std::string text = FirstLine(lines);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string line = Trim(lines[i]);
    if (line.empty()) continue;
    text = TrimRight(text);
    // A first byte below 128 is plain ASCII, so "ABC" and "DEF" become "ABC DEF".
    if (static_cast<unsigned char>(line[0]) < 128) text += ' ';
    text += line;
  }
  // The unwanted text is deleted before the length is checked, so it does not use up room in the
  // result.
  text = Trim(DeleteAllOccurrences(text, format.DeleteText));
  return CutToLength(text, format.Length, notes);
}

// Unlike JoinAsText this keeps the line breaks and ignores Length. The lines are joined before the
// deletion, so a deleted text is searched for across the whole value.
std::string JoinLinesTrimmed(const std::vector<std::string>& lines, const TDTXFormatRec& format) {
  return Trim(DeleteAllOccurrences(JoinCrLf(lines), format.DeleteText));
}

bool IsVRun(const std::string& line) {
  return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c == 'v'; });
}

// The plain form also steps in when the pattern cannot be applied, so a faulty pattern still
// leaves a number in the message.
std::string NumberText(double number, const std::string& pattern) {
  std::string text;
  if (!pattern.empty() && TryFormatText(pattern, {number}, text)) return text;
  return FloatToPlainText(number);
}

// The number of a quantity text for N, n and %; false when there is none.
bool ReadNumber(const std::string& line, bool plainNumbers, double& number, std::string& unit,
                std::string& typed) {
  typed.clear();
  std::string prefix;
  if (plainNumbers) {
    std::string cleaned;
    // Commas vanish and anything but digits and points becomes a blank, so "1,250.5 KGS" turns
    // into "1250.5".
    for (char c : line) {
      if (c == ',') continue;
      cleaned += (c >= '0' && c <= '9') || c == '.' ? c : ' ';
    }
    cleaned = Trim(cleaned);
    if (TryTextToFloat(cleaned, number)) {
      // typed keeps the digits as they were written, and FormatNumber prefers it to the pattern:
      // "12.50" stays "12.50".
      typed = cleaned;
      return true;
    }
    // The number part of a text that is no number is written plain too.
    if (!SplitNumberText(cleaned, prefix, number, unit)) return false;
    typed = FloatToPlainText(number);
    return true;
  }
  return SplitNumberText(line, prefix, number, unit);
}

std::string FormatNumber(const TDTXFormatRec& format, const XmlFormatInput& input) {
  double number = 0;
  std::string unit, typed;
  const bool read = ReadNumber(input.NumberLine, input.PlainNumbers, number, unit, typed);
  // "12.5%" becomes 0.125 before the pattern is applied.
  if (read && format.Type() == '%' && unit == "%") number /= 100;
  std::string text;
  // Zero is treated like a missing number: N then gives an empty text, n gives "0", and % gives
  // zero in its pattern if it has one.
  if (read && number != 0) text = !typed.empty() ? typed : NumberText(number, format.Pattern);
  if (text.empty() && format.Type() == 'n') text = "0";
  if (text.empty() && format.Type() == '%' && !format.Pattern.empty()) text = NumberText(0, format.Pattern);
  return text;
}

std::string FormatUnit(const TDTXFormatRec& format, const XmlFormatInput& input, XmlFormatNotes& notes) {
  const std::string line = Trim(input.NumberLine);
  std::string prefix, unit;
  double number = 0;
  std::string text;
  if (SplitNumberText(line, prefix, number, unit, true)) {
    text = unit;
  } else {
    // In a line the splitter refuses, what follows the first blank is taken as the unit, so "ABOUT
    // KGS" would give "KGS". Without a blank the prefix serves, or the unit if there is no prefix.
    const std::size_t blank = line.find(' ');
    if (blank != std::string::npos) {
      text = Trim(line.substr(blank + 1));
    } else {
      text = !prefix.empty() ? prefix : unit;
    }
  }
  return CutToLength(text, format.Length, notes);
}

// 9: the number part of each line, u: the unit of each line; a line of "v"
// marks is widened to the widest part before it.
std::string FormatPerLine(const std::vector<std::string>& lines, bool units) {
  std::vector<std::string> parts;
  std::size_t widest = 0;
  for (const std::string& raw : lines) {
    const std::string line = Trim(raw);
    std::string part;
    if (IsVRun(line)) {
      // With no part to measure yet, the run of marks is itself divided, a third for the unit and
      // the rest for the number: 12 marks give 4 for u and 8 for 9. One or two marks would leave a
      // unit of width 0, so 3 is used.
      std::size_t width = widest;
      if (width == 0) {
        width = units ? line.size() / 3 : line.size() - line.size() / 3;
        if (width == 0) width = units ? 3 : 10;
      }
      part = std::string(width, 'v');
    } else {
      std::string prefix, unit;
      double number = 0;
      const bool read = SplitNumberText(line, prefix, number, unit, true);
      if (units) {
        part = read ? unit : (!prefix.empty() ? prefix : unit);
      } else if (read) {
        // The part is cut out of the line instead of being written from number, so it keeps its
        // digits and separators as typed: "1,200.00 KGS" gives "1,200.00".
        if (unit.empty()) {
          part = line;
        } else {
          // The search runs from the end, because the letters of the unit may also occur earlier
          // in the line.
          const std::size_t at = line.rfind(unit);
          part = Trim(at == std::string::npos ? line : line.substr(0, at));
        }
      }
      widest = std::max(widest, part.size());
    }
    // A line without a readable part adds an empty one, so that part n still belongs to line n.
    parts.push_back(part);
  }
  DropTrailingEmpty(parts);
  return JoinCrLf(parts);
}

std::string FormatNumberPart(const std::vector<std::string>& lines) {
  const std::string line = Trim(FirstNonEmptyLine(lines));
  std::string prefix, unit;
  double number = 0;
  if (!SplitNumberText(line, prefix, number, unit, true)) {
    // A line the splitter refuses gives the text before its first blank, and nothing when it has
    // no blank.
    const std::size_t blank = line.find(' ');
    return blank == std::string::npos ? std::string() : Trim(line.substr(0, blank));
  }
  if (unit.empty()) return line;
  const std::size_t at = line.rfind(unit);
  return Trim(at == std::string::npos ? line : line.substr(0, at));
}

std::string FirstDigitRun(const std::vector<std::string>& lines) {
  const std::string line = FirstNonEmptyLine(lines);
  // The search moves by whole characters to the first digit, then takes the digits that follow
  // without a gap: "NO.123-45" gives "123".
  std::size_t at = 0;
  while (at < line.size() && !(line[at] >= '0' && line[at] <= '9')) at += Big5CharSize(line, at);
  std::size_t end = at;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  return at < line.size() ? line.substr(at, end - at) : std::string();
}

std::string FormatDate(const TDTXFormatRec& format, const XmlFormatInput& input) {
  std::string line = FirstLine(input.Lines);
  if (format.Start > 0 && format.Length > 0) line = Trim(Slice(line, format));
  TDateTime date = ParseDateTimeByPattern(line, input.DatePattern, input.TimePattern);
  // A date outside the plausible span counts as misread and gets a second try. The + 1 lets any
  // time of day on the last date pass.
  if (date < kFirstPlausibleDate || date >= kLastPlausibleDate + 1) date = ParseDateAnyPattern(line);
  // Text that still gives no plausible date is written as it stands rather than lost.
  if (date < kFirstPlausibleDate || date >= kLastPlausibleDate + 1) return line;
  // The pattern of the reference shapes the output only; the value was read with the patterns of
  // the input.
  return FormatDateText(format.Pattern.empty() ? input.DatePattern : format.Pattern, date);
}

std::string FormatTime(const TDTXFormatRec& format, const XmlFormatInput& input) {
  std::string line = Trim(FirstLine(input.Lines));
  // The cut is made from the untrimmed line, since the start counts from its original beginning.
  if (format.Start > 0 && format.Length > 0) line = Trim(Slice(FirstLine(input.Lines), format));
  TDateTime time = 0;
  // Unlike an unreadable date, an unreadable time gives an empty text.
  if (!ParseTimeText(line, time) && !GeneralTextToTime(line, time)) return {};
  return FormatDateTimeGeneral(format.Pattern.empty() ? input.TimePattern : format.Pattern, time);
}

std::string FormatLines(const TDTXFormatRec& format, const std::vector<std::string>& lines) {
  const int start = std::max(format.Start, 1);
  if (format.TypeCode == "LM") {
    const int count = static_cast<int>(lines.size());
    const int last = format.Length <= 0 || format.Length > count ? count : format.Length;
    std::vector<std::string> picked;
    for (int i = start; i <= last; ++i) picked.push_back(lines[static_cast<std::size_t>(i - 1)]);
    return JoinCrLf(picked);
  }
  // Plain L takes the one line numbered Start, the first when none is given, and gives nothing
  // when the value has fewer lines.
  if (static_cast<int>(lines.size()) < start) return {};
  return DeleteAllOccurrences(lines[static_cast<std::size_t>(start - 1)], format.DeleteText);
}

// M: the wrapped lines without empty and "~" lines, the one of this repetition.
std::string FormatRepeatedLine(const TDTXFormatRec& format, const XmlFormatInput& input,
                               XmlFormatResult& out) {
  std::vector<std::string> wrapped;
  for (const std::string& line : input.Lines) {
    if (format.Length > 0) {
      std::vector<std::string> pieces;
      WrapTextBig5(line, format.Length, pieces, true, false, true);
      wrapped.insert(wrapped.end(), pieces.begin(), pieces.end());
    } else {
      wrapped.push_back(line);
    }
  }
  std::vector<std::string> kept;
  for (const std::string& line : wrapped) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed == "~") continue;
    kept.push_back(line);
  }
  // The count is set before the index is tested, so a call with an index out of range, such as -1,
  // still learns how many lines there are.
  out.RepeatCount = static_cast<int>(kept.size());
  if (input.RepeatIndex < 0 || input.RepeatIndex >= out.RepeatCount) return {};
  // The limit holds only while checks are shown: with "M3" the indexes 0 to 2 give text and 3 sets
  // OverLimit. RepeatCount still covers the lines beyond the limit.
  if (input.ShowChecks && format.LineLimit > 0 && input.RepeatIndex >= format.LineLimit) {
    out.Notes.OverLimit = true;
    return {};
  }
  return kept[static_cast<std::size_t>(input.RepeatIndex)];
}

std::string FormatWord(const XmlFormatInput& input, XmlFormatResult& out) {
  std::vector<std::string> words;
  const std::string line = FirstLine(input.Lines);
  std::size_t at = 0;
  // A run of blanks separates like a single one, so no empty word is counted. The index is tested
  // after the count is set, as for M.
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    std::size_t end = at;
    while (end < line.size() && line[end] != ' ') end += Big5CharSize(line, end);
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  out.RepeatCount = static_cast<int>(words.size());
  if (input.RepeatIndex < 0 || input.RepeatIndex >= out.RepeatCount) return {};
  return words[static_cast<std::size_t>(input.RepeatIndex)];
}

// P: container numbers "ABCU1234567": letters, check digit or serial part.
std::string FormatContainer(const TDTXFormatRec& format, const XmlFormatInput& input, XmlFormatResult& out) {
  const bool sliced = format.Start != 0 && format.Length != 0;
  const auto cut = [&](const std::string& line) { return TrimRight(sliced ? Slice(line, format) : line); };
  // Option C returns no text; the non-empty values of the lines go to Collected, in their order
  // and with duplicates kept.
  if (format.Option == "C") {
    for (const std::string& line : input.Lines) {
      const std::string value = Trim(cut(line));
      if (!value.empty()) out.Collected.push_back(value);
    }
    return {};
  }
  const std::string line = cut(input.ContainerLine);
  std::size_t letters = 0;
  while (letters < line.size() && std::isalpha(static_cast<unsigned char>(line[letters]))) ++letters;
  // For containers DeleteText names the part wanted. Of "ABCU1234567", A gives "ABCU", O gives
  // "123456" and C gives "7"; anything else gives the whole number.
  const std::string part = Big5UpperCase(format.DeleteText);
  if (part == "A") return line.substr(0, letters);
  if (part == "C") {
    if (line.empty()) return {};
    const char digit = line.back();
    // A last character that is no digit is still returned, together with the note.
    if (!(digit >= '0' && digit <= '9')) out.Notes.BadCheckDigit = true;
    return std::string(1, digit);
  }
  if (part == "O") return line.size() > letters + 1 ? line.substr(letters, line.size() - letters - 1) : "";
  const std::string text = Trim(line);
  return format.TypeCode == "PF" ? PadRightSpaces(text, format.Length) : text;
}

// Types not listed here get their lines as they are, a marker line included.
bool UsesMarkerLines(char type) { return std::string("AEFWwZzaP").find(type) != std::string::npos; }

}  // namespace

void DropMarkerLines(std::vector<std::string>& lines) {
  // A first line beginning "!#!" makes "#" the marker: that line goes, and so do the later lines
  // that start with "#".
  if (!lines.empty() && lines[0].size() >= 3 && lines[0][0] == '!' && lines[0][2] == '!') {
    const char marker = lines[0][1];
    lines.erase(lines.begin());
    lines.erase(
        std::remove_if(lines.begin(), lines.end(),
                       [marker](const std::string& line) { return !line.empty() && line[0] == marker; }),
        lines.end());
  }
  // This runs with or without a marker line. One underscore is taken off at each end, so "_ AB_"
  // becomes " AB" and blanks inside the pair stay.
  for (std::string& line : lines)
    if (line.size() >= 2 && line.front() == '_' && line.back() == '_') line = line.substr(1, line.size() - 2);
}

// input is a copy because the lines are changed in place here. Suffix and UpperCase are not
// applied, and Prefix is used for the type "?" only.
XmlFormatResult FormatByType(const TDTXFormatRec& format, XmlFormatInput input) {
  XmlFormatResult out;
  const char type = format.Type();
  if (UsesMarkerLines(type)) DropMarkerLines(input.Lines);
  std::vector<std::string>& lines = input.Lines;
  switch (type) {
    case 'D': out.Text = FormatDate(format, input); break;
    case 'T': out.Text = FormatTime(format, input); break;
    case 'K': {
      std::string code = RemoveAllOf(FirstNonEmptyLine(lines), " ");
      // Blanks have been removed first, so the length test sees the bare code: "AB1234567890"
      // becomes "AB  1234567890", and codes of another length stay without blanks.
      if (code.size() == 12) code = code.substr(0, 2) + "  " + code.substr(2);
      out.Text = code;
      break;
    }
    case 'A': out.Text = JoinAsText(lines, format, out.Notes); break;
    case 'E':
      out.Text = JoinAsText(lines, format, out.Notes);
      // For E the pattern is the text to write when the value is empty.
      if (out.Text.empty()) out.Text = format.Pattern;
      break;
    case 'F':
      out.Text = JoinAsText(lines, format, out.Notes);
      if (format.Length > 0) out.Text = FitToWidth(out.Text, format.Length);
      break;
    case 'a':
      out.Text = JoinAsText(lines, format, out.Notes);
      if (out.Text.empty()) out.Text = " ";
      break;
    case 'W': {
      std::vector<std::string> sliced;
      // Each line is cut before the joining, as start and length count within a line.
      for (const std::string& line : lines) sliced.push_back(Slice(line, format));
      out.Text = JoinLinesTrimmed(sliced, format);
      break;
    }
    case 'w':
      // Only the first line is cut here; JoinAsText then holds the joined text to Length as well.
      if (!lines.empty()) lines[0] = Slice(lines[0], format);
      out.Text = JoinAsText(lines, format, out.Notes);
      break;
    case 'Z':
    case 'z': {
      std::vector<std::string> cleaned;
      // One leading "~" is taken off a line, and the rest of the line is kept.
      for (const std::string& line : lines)
        cleaned.push_back(!line.empty() && line[0] == '~' ? line.substr(1) : line);
      out.Text = JoinLinesTrimmed(cleaned, format);
      // z writes a full-width blank where Z leaves the text empty.
      if (out.Text.empty() && type == 'z') out.Text = "　"_b5;
      break;
    }
    // The value itself is not looked at: one line, even an empty one, is enough to write the
    // prefix.
    case '?': out.Text = lines.empty() ? std::string() : format.Prefix; break;
    case 'C': out.Text = StripCodePunctuation(FirstLine(lines)); break;
    // The punctuation goes first, so start and length count in the stripped code.
    case 'c': out.Text = Slice(StripCodePunctuation(FirstLine(lines)), format); break;
    case '0': out.Text = FirstDigitRun(lines); break;
    case '1': out.Text = FormatNumberPart(lines); break;
    case '9': out.Text = FormatPerLine(lines, false); break;
    case 'u': out.Text = FormatPerLine(lines, true); break;
    case 'L': out.Text = FormatLines(format, lines); break;
    case 'M': out.Text = FormatRepeatedLine(format, input, out); break;
    case 'S': out.Text = FormatWord(input, out); break;
    case 'N':
    case 'n':
    case '%': out.Text = FormatNumber(format, input); break;
    case 'U': out.Text = FormatUnit(format, input, out.Notes); break;
    case 'P': out.Text = FormatContainer(format, input, out); break;
    // Type X comes here and is joined in the same way as A.
    default: out.Text = JoinAsText(lines, format, out.Notes); break;
  }
  return out;
}

}  // namespace vyr
