/*
 * Turns one table row into text and appends it to the lines of the segment being built. A
 * short-lived writer picks a routine by the row's shape letter; depending on the shape, it reads
 * the field through the context's callbacks, cuts a window, looks the value up and fits it to the
 * row's length bounds. Problems become messages in the context and the run goes on. The context
 * also carries state from row to row: shared lines that elements use up piece by piece, and
 * overflow lists that a 'Y' row must store before a '2' row can read them. The free functions cut
 * and pad by counted width, in which a double-byte character may take three columns.
 */
#include "edi/partner/ElementValues.h"

#include <cmath>
#include <cstdio>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/Big5Text.h"
#include "common/text/QuantityTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The pattern with each "%d" or "%s" replaced by the next argument.
std::string FillMessage(const std::string& pattern, std::initializer_list<std::string> args) {
  std::string out;
  auto next = args.begin();
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = Big5Find(pattern, "%", from);
    if (at == std::string::npos || at + 1 >= pattern.size()) break;
    const char kind = pattern[at + 1];
    // A "%" that starts no placeholder, or finds no argument left, is copied as text and the scan
    // resumes one byte later, so "100% %d" still fills its "%d".
    if ((kind != 'd' && kind != 's') || next == args.end()) {
      out.append(pattern, from, at + 1 - from);
      from = at + 1;
      continue;
    }
    out.append(pattern, from, at - from);
    // The argument goes to the output, not back into the pattern, so a "%d" inside a description
    // is not filled in turn.
    out += *next++;
    from = at + 2;
  }
  out.append(pattern, from, std::string::npos);
  return out;
}

bool IsBlankValue(const std::string& text) { return Trim(text).empty(); }

// Reads one row's element; holds the row, the context and the lines.
class ElementWriter {
 public:
  ElementWriter(EDIValueContext& context, const TReadDataRec& row, std::vector<std::string>& lines)
      : c_(context), row_(row), lines_(lines), chinese_(context.Options.ChineseAllowed) {}

  void Run();

 private:
  std::string No() const { return std::to_string(row_.EntryNo); }
  void Say(const std::string& message) { c_.Messages.push_back(message); }
  // Only the pattern is converted from UTF-8; the arguments are inserted as they are.
  void SayFilled(const char* utf8, std::initializer_list<std::string> args) {
    Say(FillMessage(Utf8ToBig5(utf8), args));
  }
  bool Windowed() const { return row_.ReadSPos >= 1; }
  std::string WindowEnd() const { return std::to_string(row_.ReadSPos + row_.ReadLen); }
  std::string Fit(const std::string& text, bool* tooLong = nullptr) const {
    return EDIFitText(text, row_.MinLen, row_.MaxLen, chinese_, tooLong);
  }
  // The optional rule: a blank value of a row that is not mandatory is not written.
  bool Keep(const std::string& fitted) const { return row_.Mandatory() || !IsBlankValue(fitted); }
  void AppendAll(const std::string& value) {
    for (auto& line : lines_) line += value;
  }
  // An index past the last line is ignored, so callers may append without checking how many lines
  // the segment has.
  void AppendAt(std::size_t i, const std::string& value) {
    if (i < lines_.size()) lines_[i] += value;
  }
  void AppendFitted(std::size_t i, const std::string& text) {
    const std::string fitted = Fit(text);
    if (Keep(fitted)) AppendAt(i, fitted);
  }
  std::vector<std::string> Lines() const {
    return c_.FieldLines ? c_.FieldLines(row_.EntryNo) : std::vector<std::string>{};
  }
  std::string Whole(int width = 0) const { return EDIWholeText(Lines(), width, chinese_); }
  std::string LineOf(const std::vector<std::string>& lines, std::size_t i) const {
    return i < lines.size() ? lines[i] : std::string();
  }
  // ReadSPos/ReadLen applied; without a ReadLen the rest of the first text
  // read sets the length for the following ones.
  std::string Window(const std::string& text) {
    if (!Windowed()) return text;
    // Kept for the life of the writer, that is for one row. With ReadSPos 4, no ReadLen and a
    // first text of 10 bytes, the following lines are also read with length 10.
    if (windowLen_ < 0) windowLen_ = row_.ReadLen > 0 ? row_.ReadLen : static_cast<int>(text.size());
    return std::string(
        Big5SafeHead(CopyBytes(text, row_.ReadSPos, windowLen_), static_cast<std::size_t>(windowLen_)));
  }
  bool LookUp(std::string& value, bool keepOnFailure);
  std::string TakeShared(std::size_t i, bool& exhausted);
  void Tilde(std::string& value) const;

  void Fixed(const std::string& value);
  void Dates();
  void Numbers();
  void Unit();
  void JoinLines();
  void Texts();
  void Fold(const std::vector<std::string>& values);
  void Overflow();
  void RequiredMessage(std::size_t line, bool several);

  EDIValueContext& c_;
  const TReadDataRec& row_;
  std::vector<std::string>& lines_;
  bool chinese_;
  int windowLen_ = -1;
};

// A letter not listed here writes nothing and gives no message.
void ElementWriter::Run() {
  switch (row_.ShapeLetter()) {
    case 'F': Fixed(row_.FixStr); break;
    case 'N': Fixed(c_.Options.TimeStamp); break;
    case 'M': Fixed(PadIntLeft(c_.DailySerial, row_.MaxLen, "0")); break;
    case 'O': Fixed(PadIntLeft(c_.RunningSerial, row_.MaxLen, "0")); break;
    // The line being built has not been written yet, so one is added for it: with five lines
    // written since ST, the value is 6.
    case 'E': Fixed(std::to_string(c_.LinesSinceST + 1)); break;
    case 'C': {
      const int function = c_.Options.MessageFunction;
      AppendAll(function == 0 ? "5" : function == 1 ? "1" : "9");
      break;
    }
    case 'L': {
      // For this shape the four length and position members hold field numbers instead. They are
      // read from the header even while an item is current.
      auto whole = [&](int field) {
        return EDIWholeText(c_.HeaderLines ? c_.HeaderLines(field) : std::vector<std::string>{}, 0, chinese_);
      };
      AppendAll(
          EDIMovementCode(whole(row_.IntLen), whole(row_.DecLen), whole(row_.ReadSPos), whole(row_.ReadLen)));
      break;
    }
    case 'P': {
      const std::string code = EDIPaymentCode(Whole());
      // Two blanks are the "nothing recognised" answer of EDIPaymentCode. They are reported but
      // still appended, so the element keeps its two columns.
      if (code == "  ") SayFilled("%d 欄位資料為必填！(%s)", {No(), row_.Description});
      AppendAll(code);
      break;
    }
    case '1':
      for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i] += Fit(std::to_string(i + 1));
      break;
    case 'D':
    case 'T': Dates(); break;
    case 'I':
    case 'Z': Numbers(); break;
    case 'U': Unit(); break;
    case 'V': JoinLines(); break;
    case 'A':
    case 'B':
    case 'G':
    case 'S':
    case 'W':
    case 'Y': Texts(); break;
    case '2': Overflow(); break;
    default: break;
  }
}

// The same value goes on every line of the segment, not just the first.
void ElementWriter::Fixed(const std::string& value) {
  const std::string fitted = Fit(value);
  if (Keep(fitted)) AppendAll(fitted);
}

// True means that the value may be written. Without a table, or for shape 'S', it passes
// unchanged. A key that is not found is reported, and keepOnFailure decides whether the raw value
// is still used.
bool ElementWriter::LookUp(std::string& value, bool keepOnFailure) {
  if (row_.LookupDB.empty() || row_.ShapeLetter() == 'S') return true;
  EDILookupResult result;
  if (c_.Lookup) result = c_.Lookup(row_.LookupDB, row_.LookupKey, row_.ResultField, value);
  if (result.TableMissing) Say("資料表 ["_b5 + row_.LookupDB + "] 不存在 !"_b5);
  if (!result.MissingColumn.empty())
    Say("資料表 ["_b5 + row_.LookupDB + "] 沒有 ["_b5 + result.MissingColumn + "] 欄位 !"_b5);
  if (!result.Found) {
    SayFilled("欄位 %d 的資料 %s ，在 %s 資料庫中不存在！", {No(), value, row_.LookupDB});
    return keepOnFailure;
  }
  value = result.Value;
  return true;
}

// Entry number 0 stands for the run's own moment. Otherwise the whole field is tried as a date,
// then as a time, then against any pattern, and a result of 0 means that there is no usable date.
// Only the first line receives the value.
void ElementWriter::Dates() {
  TDateTime value = c_.Options.Moment;
  if (row_.EntryNo != 0) {
    const std::string text = Whole();
    value = 0;
    if (!ParseDateText(text, value) && !ParseTimeText(text, value)) value = ParseDateAnyPattern(text);
  }
  if (value == 0) {
    SayFilled("%d 欄位的沒有資料或輸入的日期時間格式錯誤！ ", {No()});
    return;
  }
  std::string shown = FormatDateTimeGeneral(row_.Format, value);
  if (!row_.Mandatory() && IsBlankValue(shown)) shown.clear();
  AppendAt(0, Fit(row_.FixStr + shown));
}

// Silent for optional rows, so callers need not test first. The line index counts from 0 but is
// shown from 1, and the wording depends on whether there are several lines and whether a window is
// set.
void ElementWriter::RequiredMessage(std::size_t line, bool several) {
  if (!row_.Mandatory()) return;
  const std::string n = std::to_string(line + 1);
  const std::string from = std::to_string(row_.ReadSPos);
  if (!several && !Windowed()) SayFilled("%d 欄位資料為必填！(%s)", {No(), row_.Description});
  if (!several && Windowed())
    SayFilled("%d 欄位(%d,%d)]資料為必填！(%s)", {No(), from, WindowEnd(), row_.Description});
  if (several && !Windowed()) SayFilled("%d 欄位[第%d行]資料為必填！(%s)", {No(), n, row_.Description});
  if (several && Windowed())
    SayFilled("%d 欄位[第%d行(%d,%d)]資料為必填！(%s)", {No(), n, from, WindowEnd(), row_.Description});
}

// With several lines, each takes the field line of the same index; with one, the whole field is
// joined and read as a single number.
void ElementWriter::Numbers() {
  const bool several = lines_.size() > 1;
  const std::vector<std::string> source = Lines();
  const std::size_t count = several ? lines_.size() : 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string text = Window(several ? LineOf(source, i) : EDIWholeText(source, 0, chinese_));
    if (IsBlankValue(text)) {
      RequiredMessage(i, several);
      continue;
    }
    std::string prefix, suffix;
    double number = 0;
    SplitNumberText(text, prefix, number, suffix);
    std::string shown;
    // The two lengths choose the format. Both zero keeps the shortest form, 12.50 as "12.5"; no
    // decimals truncates towards zero, 12.9 as "12"; DecLen 2 gives a fixed count, 12.5 as
    // "12.50".
    if (row_.IntLen == 0 && row_.DecLen == 0) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.15g", number);
      shown = buffer;
    } else if (row_.DecLen == 0) {
      shown = std::to_string(static_cast<long long>(std::trunc(number)));
    } else {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.*f", row_.DecLen, number);
      shown = buffer;
    }
    // Shape 'Z' refuses zero with a message and leaves the line as it is; 'I' goes on and writes
    // it.
    if (row_.ShapeLetter() == 'Z' && number == 0) {
      if (several)
        SayFilled("%d 欄位[第%d行]資料不可為零！(%s)", {No(), std::to_string(i + 1), row_.Description});
      else
        SayFilled("%d 欄位資料不可為零！(%s)", {No(), row_.Description});
      continue;
    }
    AppendFitted(i, row_.FixStr + shown);
  }
}

void ElementWriter::Unit() {
  const bool several = lines_.size() > 1;
  const std::vector<std::string> source = Lines();
  const std::size_t count = several ? lines_.size() : 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string text = Window(several ? LineOf(source, i) : EDIWholeText(source, 0, chinese_));
    std::string prefix, suffix;
    double number = 0;
    SplitNumberText(text, prefix, number, suffix);
    // The text before the number wins over the text after it: prefix "USD" with suffix "KG" gives
    // "USD".
    std::string value = Trim(prefix).empty() ? Trim(suffix) : Trim(prefix);
    if (value.empty()) {
      RequiredMessage(i, several);
      if (!row_.Mandatory()) AppendFitted(i, row_.FixStr);
      continue;
    }
    // The result can be ignored because a failed lookup keeps the value here: an unknown unit is
    // reported and written as it stands.
    LookUp(value, true);
    AppendFitted(i, row_.FixStr + value);
  }
}

// Changes the shared line, so the order of the rows decides which piece each gets. With ReadLen
// 10, "ABC||DEF" yields "ABC" and leaves "||DEF"; the next call drops the bars and yields "DEF".
std::string ElementWriter::TakeShared(std::size_t i, bool& exhausted) {
  auto& list = c_.SharedLines[{row_.EntryNo, row_.ReadSPos}];
  // Exhausted means that the field has no such line at all. A line already used up is not
  // exhausted and simply yields an empty piece.
  exhausted = i >= list.size();
  if (exhausted) return {};
  // The piece leaves the rest of the line for the next element of the field.
  std::string& line = list[i];
  if (line.compare(0, 2, "||") == 0) line.erase(0, 2);
  const std::size_t taken =
      EDIHeadBytes(line, row_.ReadLen > 0 ? row_.ReadLen : static_cast<int>(line.size()), chinese_);
  const std::string piece = TrimRight(line.substr(0, taken));
  line.erase(0, taken);
  return piece;
}

// Joins DecLen lines starting at line IntLen, counted from 1, with single blanks between them: 2
// and 3 read indexes 1, 2 and 3. Blank or missing lines leave no double blank.
void ElementWriter::JoinLines() {
  const std::vector<std::string> source = Lines();
  std::string value;
  for (int k = 0; k < row_.DecLen; ++k) {
    const std::size_t index = static_cast<std::size_t>(std::max(0, row_.IntLen + k - 1));
    std::string line;
    if (row_.ReadSPos == -1) {
      bool exhausted = false;
      line = TakeShared(index, exhausted);
    } else {
      line = LineOf(source, index);
      if (Windowed()) {
        // Tested before the window cuts the line. With ReadSPos 3 and ReadLen 5 the window ends at
        // byte 7, so a line of 8 bytes or more is reported.
        if (static_cast<int>(line.size()) >= row_.ReadSPos + row_.ReadLen && row_.ReadLen > 0)
          SayFilled("%d 欄位資料超長！(%s)", {No(), row_.Description});
        line = Window(line);
      }
    }
    line = Trim(line);
    if (line.empty()) continue;
    // A failed lookup drops this line only; the others are still joined.
    if (!LookUp(line, false)) continue;
    if (!value.empty()) value += ' ';
    value += line;
  }
  if (value.empty() && row_.Mandatory()) {
    if (Windowed())
      SayFilled(
          "%d 欄位 第 %d 列(%d,%d)]資料為必填！(%s)",
          {No(), std::to_string(row_.IntLen), std::to_string(row_.ReadSPos), WindowEnd(), row_.Description});
    else
      SayFilled("%d 欄位資料為必填！(%s)", {No(), row_.Description});
    return;
  }
  AppendAt(0, Fit(row_.FixStr + value));
}

// Acts on shape 'G' only, where "~" marks a value left blank on purpose. Apart from one partner's
// rule, a leading "~" before other text is removed, so "~ABC" becomes "ABC".
void ElementWriter::Tilde(std::string& value) const {
  if (row_.ShapeLetter() != 'G' || value.empty()) return;
  const bool pemrak = c_.Options.Partner == "Pemrak";
  if (Trim(value) == "~") {
    // The blank is a real character, so in the single-line case the value is not empty and does
    // not count as a missing mandatory one.
    value = pemrak ? std::string() : chinese_ ? "　"_b5 : " ";
    return;
  }
  if (!pemrak && value[0] == '~') value.erase(0, 1);
}

// A segment of at most one line takes the whole field as one value; a longer one pairs field lines
// with segment lines. In both cases a failed lookup writes nothing for that value.
void ElementWriter::Texts() {
  const char shape = row_.ShapeLetter();
  const bool fold = shape == 'Y';
  // IntLen is a column width for shapes 'W' and 'Y' only; for the others 0 switches the fixed
  // layout off.
  const int fixed = (shape == 'W' || fold) ? row_.IntLen : 0;
  std::vector<std::string> collected;
  if (lines_.size() <= 1) {
    std::string value = Whole(fixed);
    Tilde(value);
    if (!fold) value = Window(value);
    if (value.empty()) {
      RequiredMessage(0, false);
      if (!row_.Mandatory()) AppendFitted(0, row_.FixStr);
      return;
    }
    if (!LookUp(value, false)) return;
    if (fold) {
      Fold({value});
      return;
    }
    AppendFitted(0, row_.FixStr + value);
    return;
  }
  const std::vector<std::string> source = Lines();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string value;
    if (row_.ReadSPos == -1) {
      bool exhausted = false;
      value = TakeShared(i, exhausted);
      if (exhausted) {
        // The shared list decides how long the segment is. With five lines and a list of three,
        // the last two go, along with what earlier elements put on them.
        lines_.resize(i);
        break;
      }
    } else {
      value = LineOf(source, i);
      Tilde(value);
      if (!fold) value = Window(value);
      value = Trim(value);
    }
    // A single blank is not empty, so these two fields pass the mandatory check below without a
    // message.
    if (c_.Options.Partner == "Ruvo" && (row_.EntryNo == 11126 || row_.EntryNo == 11128) && value.empty())
      value = " ";
    if (value.empty()) {
      RequiredMessage(i, true);
      if (!row_.Mandatory()) AppendFitted(i, row_.FixStr);
      continue;
    }
    const bool looked = !row_.LookupDB.empty() && shape != 'S';
    if (!LookUp(value, false)) continue;
    // Folding runs across lines, so the values are only collected here and laid out together after
    // the loop.
    if (fold && fixed > 0) {
      collected.push_back(value);
      continue;
    }
    if (shape == 'W' && fixed > 0) {
      std::string joined;
      // Each piece is padded to the full width so that the columns line up: at width 10, "ABC||DE"
      // becomes "ABC" with 7 blanks and "DE" with 8. Empty pieces take no column.
      for (const std::string& piece : EDISplitPieces(row_.FixStr + value, fixed, chinese_))
        if (!piece.empty()) joined += EDIFitText(piece, fixed, fixed, chinese_);
      if (Keep(joined)) AppendAt(i, joined);
      continue;
    }
    bool tooLong = false;
    const std::string fitted = Fit(row_.FixStr + value, &tooLong);
    if (Keep(fitted)) AppendAt(i, fitted);
    // Only values taken straight from the field are reported as too long; one that went through a
    // table is cut without a message.
    if (tooLong && !looked)
      SayFilled("%d 欄位[第%d行]資料超長！(%s)", {No(), std::to_string(i + 1), row_.Description});
  }
  if (!collected.empty()) Fold(collected);
}

// Lays the values out in pieces of the fixed width and folds the result at
// MaxLen; what does not fit closes with the stars and waits, with the values
// still to come, in the overflow list for the X segment.
void ElementWriter::Fold(const std::vector<std::string>& values) {
  // For this shape IntLen is the piece width, MaxLen the line length and DecLen the number of
  // stars. The star count is also part of the overflow key, so the rows that read the list must
  // carry the same DecLen.
  const int width = row_.IntLen;
  const int maxLen = row_.MaxLen;
  const int stars = row_.DecLen;
  const std::string starText(static_cast<std::size_t>(std::max(0, stars)), '*');
  std::string text;
  std::vector<std::string> overflow;
  bool folded = false;
  for (std::size_t v = 0; v < values.size() && !folded; ++v) {
    const std::vector<std::string> pieces =
        width > 0 ? EDISplitPieces(values[v], width, chinese_) : std::vector<std::string>{values[v]};
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      text += width > 0 ? EDIFitText(pieces[p], width, width, chinese_) : pieces[p];
      // Nothing is folded off before the text reaches MaxLen, and without stars nothing is folded
      // off at all.
      if (EDICountedLength(text, chinese_) < maxLen || stars <= 0) continue;
      if (v + 1 == values.size() && p + 1 == pieces.size()) break;  // the very last piece: nothing overflows
      std::string start;
      const std::string trimmed = TrimRight(text);
      // The padding of the last piece is trimmed first. If that makes room for the stars, no text
      // has to move and start stays empty.
      if (EDICountedLength(trimmed + starText, chinese_) <= maxLen) {
        text = trimmed + starText;
      } else {
        std::size_t blank = std::string::npos;
        for (std::size_t at = 0; at < trimmed.size(); at += Big5CharSize(trimmed, at))
          if (trimmed[at] == ' ') blank = at;
        // Cutting at the last blank moves a whole word. With MaxLen 12 and two stars, "ALPHA BETA
        // G" becomes "ALPHA BETA**" and "G" moves on.
        if (blank != std::string::npos) {
          start = Trim(trimmed.substr(blank + 1));
          text = TrimRight(trimmed.substr(0, blank)) + starText;
        } else {
          // Without a blank the cut is made by width, leaving room for the stars: "ABCDEFGHIJKL"
          // at 12 with two stars keeps "ABCDEFGHIJ" and moves "KL".
          const std::vector<std::string> head =
              EDISplitPieces(trimmed, std::max(0, maxLen - stars), chinese_);
          const std::string kept = head.empty() ? std::string() : head.front();
          start = Trim(trimmed.substr(kept.size()));
          text = kept + starText;
        }
      }
      // The continuation opens with a dot and the same stars, as in ".**G", followed by the unused
      // pieces of this value. It is stored only if there is text after that opening; later values
      // follow as entries of their own.
      std::string rest = "." + starText + start;
      for (std::size_t q = p + 1; q < pieces.size(); ++q) rest += pieces[q];
      if (!Trim(rest.substr(1 + starText.size())).empty()) overflow.push_back(rest);
      for (std::size_t w = v + 1; w < values.size(); ++w) overflow.push_back(values[w]);
      folded = true;
      break;
    }
  }
  if (!overflow.empty()) c_.OverflowLists[{row_.EntryNo, stars}] = overflow;
  const std::vector<std::string> pieces = EDISplitPieces(text, std::max(1, maxLen), chinese_);
  // Lines are removed but not added, so afterwards each remaining line has a piece and the index
  // below stays in range.
  if (lines_.size() > pieces.size()) lines_.resize(pieces.size());
  for (std::size_t i = 0; i < lines_.size(); ++i)
    lines_[i] += EDIFitText(pieces[i], maxLen, maxLen, chinese_);
}

// Lays the stored overflow out again by this row's own widths, in columns of IntLen and lines of
// MaxLen, and shortens the segment to the pieces there are. The list is read, not removed.
void ElementWriter::Overflow() {
  const auto found = c_.OverflowLists.find({row_.EntryNo, row_.DecLen});
  if (found == c_.OverflowLists.end()) return;
  std::string text;
  for (const std::string& line : found->second)
    for (const std::string& piece : EDISplitPieces(line, std::max(1, row_.IntLen), chinese_))
      text += EDIFitText(piece, row_.IntLen, row_.IntLen, chinese_);
  const std::vector<std::string> pieces = EDISplitPieces(text, std::max(1, row_.MaxLen), chinese_);
  if (lines_.size() > pieces.size()) lines_.resize(pieces.size());
  for (std::size_t i = 0; i < lines_.size(); ++i)
    lines_[i] += EDIFitText(pieces[i], row_.MaxLen, row_.MaxLen, chinese_);
}

}  // namespace

// A double-byte character counts as three when Chinese is allowed and as its two bytes otherwise:
// two of them plus "AB" make 8 or 6.
int EDICountedLength(const std::string& text, bool chineseAllowed) {
  int length = static_cast<int>(text.size());
  if (!chineseAllowed) return length;
  for (std::size_t at = 0; at < text.size(); at += Big5CharSize(text, at))
    if (Big5CharSize(text, at) == 2) ++length;
  return length;
}

// Returns bytes, not columns, and stops before "||" or before a character that would pass the
// width. With Chinese allowed and width 4, two double-byte characters give 2, since the second
// would reach 6.
std::size_t EDIHeadBytes(const std::string& text, int width, bool chineseAllowed) {
  int used = 0;
  std::size_t at = 0;
  while (at < text.size() && text.compare(at, 2, "||") != 0) {
    const std::size_t size = Big5CharSize(text, at);
    used += size == 2 ? (chineseAllowed ? 3 : 2) : 1;
    if (used > width) break;
    at += size;
  }
  return at;
}

// Breaks at the width and at each "||", and trims trailing blanks from every piece: "ABCDE||F" at
// width 3 gives "ABC", "DE", "F". A leading "||" yields an empty piece, and a width of zero or
// less yields none.
std::vector<std::string> EDISplitPieces(const std::string& text, int width, bool chineseAllowed) {
  std::vector<std::string> pieces;
  if (width <= 0) return pieces;
  std::string piece;
  int used = 0;
  auto close = [&] {
    pieces.push_back(TrimRight(piece));
    piece.clear();
    used = 0;
  };
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, 2, "||") == 0) {
      close();
      at += 2;
      continue;
    }
    const std::size_t size = Big5CharSize(text, at);
    const int counted = size == 2 ? (chineseAllowed ? 3 : 2) : 1;
    // The test on used keeps a character that is too wide on its own from first adding an empty
    // piece.
    if (used + counted > width && used > 0) close();
    if (counted > width) break;  // a character wider than the whole piece
    piece.append(text, at, size);
    used += counted;
    at += size;
  }
  if (!piece.empty()) close();
  return pieces;
}

// Cuts before it pads, because a cut piece may end up short of the width. At 4 for both bounds
// with Chinese allowed, two double-byte characters become one plus a blank. Only text that is too
// long is split, so a shorter one keeps its "||".
std::string EDIFitText(const std::string& text, int minLen, int maxLen, bool chineseAllowed, bool* tooLong) {
  std::string fitted = text;
  if (tooLong != nullptr) *tooLong = false;
  if (EDICountedLength(fitted, chineseAllowed) > maxLen) {
    const std::vector<std::string> pieces = EDISplitPieces(fitted, maxLen, chineseAllowed);
    fitted = pieces.empty() ? std::string() : pieces.front();
    if (tooLong != nullptr) *tooLong = true;
  }
  const int length = EDICountedLength(fitted, chineseAllowed);
  if (length < minLen) fitted.append(static_cast<std::size_t>(minLen - length), ' ');
  return fitted;
}

// With a fixed width the pieces are padded and set side by side without separators. Otherwise
// lines are trimmed, blank ones skipped and the rest joined by one blank: "A ", "", "B" gives "A
// B".
std::string EDIWholeText(const std::vector<std::string>& lines, int fixedWidth, bool chineseAllowed) {
  std::string whole;
  for (const std::string& line : lines) {
    if (fixedWidth > 0) {
      for (const std::string& piece : EDISplitPieces(line, fixedWidth, chineseAllowed))
        if (!piece.empty()) whole += EDIFitText(piece, fixedWidth, fixedWidth, chineseAllowed);
      continue;
    }
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (!whole.empty()) whole += ' ';
    whole += trimmed;
  }
  return whole;
}

// The texts are compared exactly, and two empty ones count as equal, so four empty fields give
// "30".
std::string EDIMovementCode(const std::string& receipt, const std::string& loading,
                            const std::string& delivery, const std::string& discharge) {
  const bool sameStart = receipt == loading;
  const bool sameEnd = delivery == discharge;
  if (!sameStart && !sameEnd) return "27";
  if (!sameStart) return "28";
  if (!sameEnd) return "29";
  return "30";
}

// The first phrase found wins, so a text holding both PREPAID and COLLECT gives "P". Upper-casing
// first makes the match independent of case.
std::string EDIPaymentCode(const std::string& text) {
  const std::string upper = Big5UpperCase(text);
  auto holds = [&](const char* phrase) { return Big5Find(upper, phrase) != std::string::npos; };
  if (holds("PREPAID")) return "P";
  if (holds("PAYABLE ELSEWHERE")) return "A";
  if (holds("THIRD PARTY TO PAY")) return "B";
  if (holds("COLLECT")) return "C";
  return "  ";
}

// Each row gets a new writer, so a window length set by one row does not reach the next. The lines
// are changed in place and may be fewer afterwards.
void AppendElementValue(EDIValueContext& context, const TReadDataRec& row, std::vector<std::string>& lines) {
  ElementWriter(context, row, lines).Run();
}

}  // namespace vyr
