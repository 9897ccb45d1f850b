/*
 * Turns the text of an entry reference into settings, then applies those settings to the entry's
 * stored text. ParseExcelEntryReference fills an ExcelEntryReference, and ShapeExcelEntryValue
 * reads it in three stages: the lines are joined, wrapped or slashed as a whole, then each is
 * converted, then some are picked. Lines and Masks grow and shrink together, so an index means the
 * same line in both. Nothing is kept between calls, but dates without a pattern of their own
 * depend on Global.DateFormatText.
 */
#include "print/office/ExcelEntryReference.h"

#include <algorithm>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/printing/PrintPatterns.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "print/composer/FormComposition.h"
#include "print/composer/ItemWriters.h"

namespace vyr {

namespace {

// A whole number; false (number unchanged) for any other text.
bool ReferenceTokenNumber(const std::string& text, int& number) {
  std::int64_t value = 0;
  if (!TryTextToInt(Trim(text), value)) return false;
  number = static_cast<int>(value);
  return true;
}

// Case matters for the width only: "W40" joins and wraps, "w40" just wraps. A token without a
// usable number still sets its flag, so a bare "H" or "L" leaves the count at 0 and later yields
// no lines. Unknown letters are ignored.
void ApplyReferenceToken(char code, const std::string& argument, ExcelEntryReference& reference) {
  switch (code) {
    case 'C':
      reference.Join = true;
      reference.WrapWidth = -1;
      break;
    case 'W':
      reference.Join = true;
      ReferenceTokenNumber(argument, reference.WrapWidth);
      break;
    case 'w': ReferenceTokenNumber(argument, reference.WrapWidth); break;
    case '/': reference.Slash = true; break;
    case 'H':
    case 'h':
      reference.Head = true;
      ReferenceTokenNumber(argument, reference.HeadCount);
      break;
    case 'L':
    case 'l':
      reference.Line = true;
      ReferenceTokenNumber(argument, reference.LineNo);
      break;
    case 'S':
    case 's': {
      // "S3" from byte 3 on, "S3W4" four bytes from byte 3.
      reference.SubStart = reference.SubLength = 0;
      std::size_t width = argument.find('W');
      if (width == std::string::npos) width = argument.find('w');
      const std::string start = argument.substr(0, width);
      const std::string length = width == std::string::npos ? std::string("0") : argument.substr(width + 1);
      int a = 0, b = 0;
      // Both numbers must read, or both stay 0 and no cut is made.
      if (ReferenceTokenNumber(start, a) && ReferenceTokenNumber(length, b)) {
        reference.SubStart = a;
        reference.SubLength = b;
      }
      break;
    }
    default: break;
  }
}

// Bytes start.. (from 1) of text, length bytes (0: to the end), never
// splitting a Chinese character: a trail byte at the start becomes a blank,
// a lead byte cut off at the end is dropped.
std::string CutBytes(const std::string& text, int start, int length) {
  const std::size_t from = static_cast<std::size_t>(start - 1);
  // Also covers the empty mask of a line without underlines. Past this check at least one byte is
  // cut, so piece[0] and pop_back below have a byte to work on.
  if (from >= text.size()) return {};
  std::size_t count = length > 0 ? static_cast<std::size_t>(length) : text.size() - from;
  count = std::min(count, text.size() - from);
  std::string piece = text.substr(from, count);
  if (!IsBig5CharBoundary(text, from)) piece[0] = ' ';
  if (!IsBig5CharBoundary(text, from + count)) piece.pop_back();
  return piece;
}

std::string EntryDateText(const std::string& line, const std::string& pattern) {
  // A date of 0 stands for text that could not be read.
  const TDateTime date =
      ParseDateTimeByPattern(line, pattern.empty() ? std::string_view(Global.DateFormatText) : pattern, "");
  // A line that is no date is left as it stands rather than become day 0.
  return date == 0 ? line : FormatDateTimeGeneral("yyyy/mm/dd", date);
}

}  // namespace

int ParseExcelEntryReference(const std::string& text, ExcelEntryReference& reference) {
  reference = {};
  struct Marker {
    const char* Text;
    int Kind;  // 0 date, 1 ".k", 2 ".K", 3 ".V0", 4 value
  };
  // ".V0" has to stand before ".V", which would match it too and lose EmptyAsZero.
  static constexpr Marker kMarkers[] = {{".D", 0},  {".d", 0}, {".K", 2}, {".k", 1},
                                        {".V0", 3}, {".V", 4}, {".v", 4}};
  for (const Marker& marker : kMarkers) {
    const std::size_t at = Big5Find(text, marker.Text);
    if (at == std::string::npos) continue;
    reference.EntryNoText = text.substr(0, at);
    if (marker.Kind == 0) {
      reference.Date = true;
      reference.DatePattern = text.substr(at + 2);
      reference.KeepAsText = false;
    } else if (marker.Kind <= 2) {
      // The kinds 1 and 2 double as the CodeSpacing values.
      reference.CodeSpacing = marker.Kind;
    } else {
      reference.Value = true;
      reference.EmptyAsZero = marker.Kind == 3;
      reference.KeepAsText = false;
    }
    return static_cast<int>(at);
  }
  std::size_t dot = Big5Find(text, ".");
  if (dot == std::string::npos) {
    reference.EntryNoText = text;
    return -1;
  }
  reference.EntryNoText = Trim(text.substr(0, dot));
  std::string rest = text.substr(dot + 1);
  int tokens = 0;
  while (!rest.empty() && tokens < 10) {
    dot = Big5Find(rest, ".");
    const std::string piece = Trim(rest.substr(0, dot));
    rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
    if (piece.empty()) continue;
    ++tokens;
    ApplyReferenceToken(piece[0], piece.substr(1), reference);
    // In "12.C.F%mm" the token "C" leaves "F%mm", so the pattern is "%mm". The rest is taken
    // unsplit and may hold dots itself. An "F" directly after the entry number is read as an
    // ordinary token and sets no pattern.
    if (!rest.empty() && (rest[0] == 'F' || rest[0] == 'f')) {
      reference.FormatPattern = rest.substr(1);
      break;
    }
  }
  // Only dots or blanks followed the number, as in "12.": the whole text, dot included, is the
  // entry number.
  if (tokens == 0) {
    reference = {};
    reference.EntryNoText = text;
    return -1;
  }
  return static_cast<int>(reference.EntryNoText.size());
}

void ExcelPrintedLine(std::string& line, std::string& mask, bool underlined) {
  MarkupState state;
  std::string under;
  mask = MarkPrintLine(line, under, underlined, state) ? under : std::string();
}

void ShapeExcelEntryValue(const ExcelEntryReference& reference, int entryNo, const std::string& textIn,
                          bool underlined, ExcelEntryValue& value) {
  value = {};
  value.KeepAsText = reference.KeepAsText;
  std::string text = textIn;
  // Done before the split, so that ".V0" has a line to convert for an empty entry.
  if (reference.EmptyAsZero && text.empty()) text = "0";
  std::vector<std::string> lines = TextToLines(StripMarkedLines(text));

  // A mask line ("^") is never a value, also when the lines are joined; a
  // joined cell puts one blank between every two lines, Chinese or not.
  if (reference.Join && reference.WrapWidth == -1) {
    PrepareEntryLines(lines, false);
    std::string joined;
    for (const std::string& line : lines) {
      const std::string piece = Trim(line);
      if (piece.empty()) continue;
      joined += (joined.empty() ? "" : " ") + piece;
    }
    lines.assign(1, joined);
    // Nothing but blanks gives no line at all, not one empty line.
    if (joined.empty()) lines.clear();
  } else if (reference.WrapWidth > 0) {
    PrepareEntryLines(lines, reference.Join);
    std::vector<std::string> wrapped;
    WrapLinesToColumns(lines, reference.WrapWidth, true, wrapped);
    lines = std::move(wrapped);
  } else {
    // Slash counts only here; a joined or wrapped entry ignores it.
    if (reference.Slash) JoinEntryWordsWithSlash(entryNo, lines);
    if (!lines.empty() && lines.front().find('^') != std::string::npos) lines.erase(lines.begin());
  }

  // One state passes through all lines in order, whereas ExcelPrintedLine starts a new one for
  // each call.
  MarkupState state;
  for (std::string line : lines) {
    std::string under;
    const bool marked = MarkPrintLine(line, under, underlined, state);
    std::string mask = marked ? under : std::string();
    if (!line.empty() && line[0] == '~') {
      line.erase(0, 1);
      // The mask loses its first byte with the line, or every underline would sit one character
      // too far right.
      if (!mask.empty()) mask.erase(0, 1);
    }
    // Just one conversion applies, the first that matches: with "12.S3W4.Fxx" the pattern wins and
    // the bytes are not cut.
    if (reference.Value) {
      std::string prefix, suffix;
      double number = 0;
      line = SplitNumberText(line, prefix, number, suffix) ? GeneralFloatText(number) : "0";
    } else if (reference.Date) {
      line = EntryDateText(line, reference.DatePattern);
    } else if (reference.CodeSpacing > 0) {
      line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
      // "AB 1234567890" becomes "AB1234567890", 12 bytes, and then "AB  1234567890"; codes of
      // other lengths just lose their blanks.
      if (reference.CodeSpacing == 2 && line.size() == 12) line = line.substr(0, 2) + "  " + line.substr(2);
    } else if (!reference.FormatPattern.empty()) {
      std::string formatted;
      FormatFieldByPattern(line, reference.FormatPattern, formatted);
      line = formatted;
    } else if (reference.SubStart > 0) {
      line = CutBytes(line, reference.SubStart, reference.SubLength);
      mask = CutBytes(mask, reference.SubStart, reference.SubLength);
    }
    value.Lines.push_back(line);
    value.Masks.push_back(mask);
  }

  // Picking comes after wrapping, so "35.W40.L2" gives the second wrapped line. A line number
  // outranks a head count, and one out of range, 0 included, gives no lines.
  if (reference.Line) {
    const int n = reference.LineNo;
    if (n >= 1 && n <= static_cast<int>(value.Lines.size())) {
      value.Lines = {value.Lines[n - 1]};
      value.Masks = {value.Masks[n - 1]};
    } else {
      value.Lines.clear();
      value.Masks.clear();
    }
  } else if (reference.Head && static_cast<int>(value.Lines.size()) > reference.HeadCount) {
    // The lower bound keeps a negative count from turning into a huge unsigned size.
    value.Lines.resize(std::max(0, reference.HeadCount));
    value.Masks.resize(value.Lines.size());
  }
}

}  // namespace vyr
