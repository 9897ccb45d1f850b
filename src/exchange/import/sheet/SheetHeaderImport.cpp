// The header fields of a sheet import: each rule of an entry section adds
// its value from every selected source line to the text of its entry.
#include <algorithm>

#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/readers/NLReader.h"
#include "exchange/import/sheet/SheetReader.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Once this many different entries have been cleared in one run, EmptyEntryOnce returns early, and
// later entries keep their old text and are added to.
constexpr std::size_t kEmptiedEntryLimit = 200;

// Empty pieces are kept, so "A\r\n" gives "A" and an empty line, and JoinEntryLines restores the
// same text. Empty text gives one empty line, not none, which is why WriteEntryRule tests for
// empty data before it splits.
std::vector<std::string> SplitEntryLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::string JoinEntryLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t at = 0; at < lines.size(); ++at) text += (at ? "\r\n" : "") + lines[at];
  return text;
}

// The width counts bytes. Text that is already longer is left whole, and a width of 0 or less
// means no padding.
std::string PadEntryPart(std::string text, int width) {
  if (width > 0 && static_cast<int>(text.size()) < width) text.append(width - text.size(), ' ');
  return text;
}

// The value of a composite expression on a header line.
std::string EntryExpressionValue(const std::string& expression, const std::string& line) {
  std::vector<MixPart> parts;
  std::string error;
  // An unreadable expression gives an empty value and its error text is dropped here.
  // InterpretConversionTable has already refused such a table through CheckSheetTableLines before
  // any rule runs.
  if (!ParseMixExpression(expression, parts, error)) return {};
  std::string value;
  for (const MixPart& part : parts) {
    // A negative column marks literal text. For the other parts Text holds the letter that says
    // how the cell is joined on.
    if (part.Column < 0) {
      value += PadEntryPart(part.Text, part.Width);
      continue;
    }
    std::string cell = Trim(GetCSVField(line, part.Column));
    // The slice can start or end on blanks that lay inside the cell, so the modes "i" and "b" trim
    // once more after it.
    if (part.From > 0 && part.Length >= 0) cell = SliceColumns(cell, part.From, part.Length);
    if (part.Text == "i" || part.Text == "b") cell = Trim(cell);
    if (part.Text == "W") {
      value += PadEntryPart(cell, part.Width);
    } else if (part.Text == "I" || part.Text == "i") {
      value += ' ' + cell;
    } else if (part.Text == "C" && part.Width > 0) {
      // Every piece starts a new line, the first included: "ABCDE" at width 2 adds
      // "\r\nAB\r\nCD\r\nE". An empty piece has to end the loop, because the position would no
      // longer advance.
      for (std::size_t at = 0; at < cell.size();) {
        const std::string piece(
            Big5SafeHead(std::string_view(cell).substr(at), static_cast<std::size_t>(part.Width)));
        if (piece.empty()) break;
        value += "\r\n" + piece;
        at += piece.size();
      }
    } else {
      value += cell;
    }
  }
  return value;
}

}  // namespace

// The first line is a mask and the second its data. Slashes are taken out of the data, each ^ or _
// receives one character and any other mask character becomes a blank: "^_/^_" over "12/345" fills
// "12 34", and the left-over "5" is put behind it, giving "12 345". Without "^_" in the first line
// nothing changes.
void ApplyEntryMask(std::vector<std::string>& lines) {
  if (lines.size() < 2 || Big5Find(lines[0], "^_") == std::string::npos) return;
  std::string source;
  for (char c : lines[1])
    if (c != '/') source += c;
  const std::string& mask = lines[0];
  std::string result;
  std::size_t taken = 0;
  for (std::size_t at = 0; at < mask.size() && result.size() < 200; at += Big5CharSize(mask, at)) {
    if ((mask[at] == '^' || mask[at] == '_') && taken < source.size()) {
      const std::size_t size = Big5CharSize(source, taken);
      result.append(source, taken, size);
      taken += size;
    } else {
      result += ' ';
    }
  }
  lines[1] = TrimRight(result) + source.substr(taken);
}

// With no rules at all this is true for every line.
bool SheetReader::AllRuleColumnsEmpty(const std::string& line) const {
  return std::all_of(rules_.begin(), rules_.end(),
                     [&line](const SheetRule& rule) { return Trim(GetCSVField(line, rule.Column)).empty(); });
}

// The list makes sure an entry is deleted at its first value and not again at the next source
// line, which would lose what this run has just written.
void SheetReader::EmptyEntryOnce(int entryNo) {
  if (!settings_.EmptyData || emptiedEntries_.size() >= kEmptiedEntryLimit) return;
  if (std::find(emptiedEntries_.begin(), emptiedEntries_.end(), entryNo) != emptiedEntries_.end()) return;
  emptiedEntries_.push_back(entryNo);
  if (work_->Locate("EntryNo", {Variant(static_cast<std::int64_t>(entryNo))})) work_->Delete();
}

void SheetReader::WriteEntryRule(const SheetRule& rule, const std::string& line) {
  if (std::find(writtenEntries_.begin(), writtenEntries_.end(), rule.Target) == writtenEntries_.end()) {
    EmptyEntryOnce(rule.Target);
    writtenEntries_.push_back(rule.Target);
  }
  std::vector<std::string> text;
  // The record is now in edit or append state, so each way out of this method has to end in Post
  // or Cancel.
  if (work_->Locate("EntryNo", {Variant(static_cast<std::int64_t>(rule.Target))})) {
    work_->Edit();
    const std::string data = work_->FieldByName("Data").AsString();
    if (!data.empty()) text = SplitEntryLines(data);
  } else {
    work_->Append();
    work_->FieldByName("EntryNo").SetAsInteger(rule.Target);
  }
  std::string value;
  // The column selects the source: 1 and up is a cell, 0 is the rule's fixed text, given only when
  // the source line is not blank, and a negative number is an expression.
  if (rule.Column >= 1)
    value = GetCSVField(line, rule.Column);
  else if (rule.Column == 0)
    value = Trim(line).empty() ? std::string() : rule.Text;
  else
    value = EntryExpressionValue(rule.Expression, line);
  if (settings_.TrimSpace) value = ReplaceWideBlanks(value);
  // The search is Big5-aware since a bar byte can be the second half of a Big5 character. It
  // resumes behind the inserted break, so "||||" gives two breaks.
  for (std::size_t at = Big5Find(value, "||"); at != std::string::npos; at = Big5Find(value, "||", at + 2))
    value.replace(at, 2, "\r\n");
  if (rule.Mode == "a" || rule.Mode == "b" || rule.Mode == "i") value = Trim(value);
  if (rule.Mode == "B" || rule.Mode == "b" || rule.Mode == "I" || rule.Mode == "i") {
    if (text.empty()) {
      text.push_back(value);
    } else {
      const bool blank = (rule.Mode == "I" || rule.Mode == "i") && !text.back().empty();
      text.back() += (blank ? " " : "") + value;
    }
  } else if (rule.Mode == "AT") {
    // Only a repeat of the entry's last line is dropped; the same value further up does not count.
    if (text.empty() || text.back() != value) text.push_back(value);
  } else {
    text.push_back(value);
    // The value may itself hold line breaks. Joining and splitting again makes each of them a line
    // of its own, so that the mask works on the true second line.
    text = SplitEntryLines(JoinEntryLines(text));
    ApplyEntryMask(text);
  }
  std::string data = JoinEntryLines(text);
  for (std::size_t at = data.find(kCsvCellBreak); at != std::string::npos;
       at = data.find(kCsvCellBreak, at + 2))
    data.replace(at, 1, "\r\n");
  // An empty value added to the entry "A" gives "A\r\n", which becomes "A" again here. If nothing
  // is left, Cancel drops the pending change and no empty record is posted.
  if (data.ends_with("\r\n")) data.resize(data.size() - 2);
  if (data.empty()) {
    work_->Cancel();
    return;
  }
  work_->FieldByName("Data").SetAsString(data);
  work_->Post();
}

// Picks the source lines of one entry block and hands each to all rules in table order.
// lastLineReached_ records where the block stopped, so that a later block can go on behind it.
void SheetReader::ImportEntryLines(const std::vector<std::string>& lines) {
  emptiedEntries_.clear();
  writtenEntries_.clear();
  bool headSeen = false;
  const std::string startMark = Big5UpperCase(settings_.StartHeadMark);
  const std::string endMark = Big5UpperCase(settings_.EndHeadMark);
  // A negative first line means to continue after the line where the previous block stopped.
  int first = firstLine_ < 0 ? lastLineReached_ + 1 : firstLine_;
  int last = lastLine_;
  // In this mode the line range is ignored: the whole source is searched for the lead value, and
  // the loop ends after the first line that is written.
  if (clMode_) {
    first = 0;
    last = 99999;
  }
  // The header bar counts over all source lines.
  const int lineCount = static_cast<int>(lines.size());
  ReportNLProgress('E', 0, lineCount);
  for (int index = first; index <= last; ++index) {
    ReportNLProgress('E', std::min(index + 1, lineCount), lineCount);
    if (index >= static_cast<int>(lines.size())) {
      lastLineReached_ = index;
      break;
    }
    // The head marks are compared with the line as loaded, before a GB2312
    // line is turned into Big5.
    const std::string& raw = lines[index];
    const std::string seen = settings_.UpperCase ? raw : Big5UpperCase(raw);
    const std::string line = SourceLine(raw, index);
    if (leadColumn_ > 0 && GetCSVField(line, leadColumn_) != leadValue_) continue;
    // The line with the start mark is itself imported, while the line with the end mark below is
    // not.
    if (!startMark.empty() && !headSeen) {
      if (Big5Find(seen, startMark) == std::string::npos) continue;
      headSeen = true;
    }
    if (!endMark.empty() && Big5Find(seen, endMark) != std::string::npos) {
      lastLineReached_ = index;
      break;
    }
    // Counts the blank lines from here on. With a limit of 2, a single blank line still goes to
    // the rules, and two in a row end the block, as do blank lines that reach the end of the
    // source.
    if (settings_.EndMarkBlankLines > 0) {
      int blank = 0;
      while (blank < settings_.EndMarkBlankLines && index + blank < static_cast<int>(lines.size()) &&
             AllRuleColumnsEmpty(lines[index + blank]))
        ++blank;
      if (index + blank >= static_cast<int>(lines.size()) && blank > 0) {
        lastLineReached_ = index;
        break;
      }
      if (blank == settings_.EndMarkBlankLines) break;
    }
    if (!settings_.EndMark.empty() && Big5Find(line, settings_.EndMark) != std::string::npos) {
      lastLineReached_ = index;
      break;
    }
    for (const SheetRule& rule : rules_) WriteEntryRule(rule, line);
    if (clMode_) break;
    if (index == last) lastLineReached_ = index;
  }
  work_->Close();
}

}  // namespace vyr
