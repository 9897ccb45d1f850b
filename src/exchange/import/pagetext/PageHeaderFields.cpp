// The header pass of the page-layout text reader: each header statement
// picks its lines of the printout (by line and page, by a mark, or inside
// start and end marks) and writes the values into its header entry.
#include <algorithm>

#include "common/datafile/HeaderFields.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/pagetext/PageTextReader.h"
#include "exchange/import/readers/NLReader.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The lines a statement reads between start and end marks: a start mark
// opens a block whose first line read is lead-count lines below it; the
// line limit bounds the lines read; a line holding an end mark closes it.
std::vector<std::string> BlockLines(const std::vector<std::string>& lines, const PageLayout& layout) {
  std::vector<std::string> read;
  bool inBlock = false;
  int toSkip = 0, remaining = -1;
  for (const std::string& line : lines) {
    if (!inBlock) {
      for (std::size_t k = 0; k < layout.StartMarks.size(); ++k) {
        const PageStartMark& mark = layout.StartMarks[k];
        const std::size_t at = mark.Text.empty() ? std::string::npos : Big5Find(line, mark.Text);
        if (at == std::string::npos) continue;
        inBlock = true;
        remaining = mark.Limit > 0 ? mark.Limit : -1;
        toSkip = mark.Lead > 0 ? mark.Lead - 1 : 0;
        if (mark.Lead > 0) break;
        std::string text = line;
        if (mark.Limit == 1) {
          // A one-line block on the mark line: the text between the mark and
          // the end mark of the same place in the list.
          const std::string rest = line.substr(at + mark.Text.size());
          const std::string endMark = k < layout.EndMarks.size() ? layout.EndMarks[k] : std::string();
          const std::size_t end = endMark.empty() ? std::string::npos : Big5Find(rest, endMark);
          if (endMark.empty())
            text = rest;
          else if (end != std::string::npos)
            text = rest.substr(0, end);
        }
        read.push_back(text);
        if (remaining > 0) --remaining;
        break;
      }
      continue;
    }
    bool ends = false;
    for (const std::string& mark : layout.EndMarks)
      ends = ends || (!mark.empty() && Big5Find(line, mark) != std::string::npos);
    if (ends) {
      inBlock = false;
      continue;
    }
    if (toSkip > 0) {
      --toSkip;
      continue;
    }
    if (remaining == 0) continue;
    if (remaining > 0) --remaining;
    read.push_back(line);
  }
  return read;
}

std::string NumberValue(const std::string& value) {
  std::string prefix, suffix;
  double number = 0;
  const std::string trimmed = Trim(value);
  if (!SplitNumberTextEx(trimmed, prefix, number, suffix, true, true, true) || number <= 0) return {};
  std::string rest = trimmed;
  if (!Trim(prefix).empty()) rest = SubstituteText(rest, Trim(prefix), "");
  if (!Trim(suffix).empty()) rest = SubstituteText(rest, Trim(suffix), "");
  return StripNumberZeros(Trim(rest));
}

}  // namespace

void PageTextReader::DeleteEntryOnce(int entryNo) {
  if (!options_.EmptyData) return;
  if (std::find(emptiedInPass_.begin(), emptiedInPass_.end(), entryNo) != emptiedInPass_.end()) return;
  emptiedInPass_.push_back(entryNo);
  Table entry("Entry", context_.WorkFolder);
  entry.Open();
  if (entry.Locate("EntryNo", {entryNo})) entry.Delete();
}

void PageTextReader::PlaceHeaderFields(std::vector<std::string> lines) {
  Table entry("Entry", context_.WorkFolder);
  try {
    entry.Open();
  } catch (const DbError&) {
    return;
  }
  emptiedInPass_.clear();
  const int total = std::max(1, static_cast<int>(lines.size()) - 1);
  ReportNLProgress('E', 0, total);
  FillPages(lines, layout_);
  const int count = static_cast<int>(lines.size());
  const bool blockMode = !layout_.StartMarks.empty() && !layout_.EndMarks.empty();
  const std::vector<std::string> block = blockMode ? BlockLines(lines, layout_) : std::vector<std::string>();
  auto lineAt = [&](int index) {
    return index >= 0 && index < count ? lines[static_cast<std::size_t>(index)] : std::string();
  };
  int step = 0;
  for (const PageHeaderStatement& statement : header_) {
    ReportNLProgress('E', ++step, total);
    auto& filled = context_.FilledEntries;
    if (std::find(filled.begin(), filled.end(), statement.Entry) == filled.end()) {
      DeleteEntryOnce(statement.Entry);
      filled.push_back(statement.Entry);
    }
    // The entry's stored lines as they stand (a print mask or comment lines
    // included), so that writing them back loses nothing.
    std::vector<std::string> working;
    if (entry.Locate("EntryNo", {statement.Entry})) working = TextToLines(GetDataFieldText(entry));
    const bool star = statement.LineMark == "*";
    const bool byMark = !statement.LineMark.empty() && !star;
    int rows = count;
    if (blockMode)
      rows = static_cast<int>(block.size());
    else if (!star && statement.Count >= 1)
      rows = statement.Count;
    int markLine = -1;
    if (byMark && !blockMode && layout_.PageNo != -1)
      for (int i = 0; i < count && markLine < 0; ++i)
        if (Big5Find(lines[static_cast<std::size_t>(i)], statement.LineMark) != std::string::npos)
          markLine = i;
    for (int r = 0; r < rows; ++r) {
      std::string text;
      if (blockMode) {
        text = block[static_cast<std::size_t>(r)];
      } else if (layout_.PageNo == -1) {
        const int lineNo = byMark || star ? -1 : statement.LineNo;
        text = lineAt(LastPageFirstLine(count, layout_) + lineNo + r - 1);
      } else if (byMark) {
        text = lineAt(markLine);
      } else if (star) {
        text = lineAt(r);
      } else {
        text = lineAt((layout_.PageNo - 1) * layout_.PageLength + layout_.EffectiveOffset + statement.LineNo +
                      r - 1);
      }
      if (!statement.EndMark.empty() && statement.EndMark != "*" &&
          Big5Find(text, statement.EndMark) != std::string::npos)
        break;
      std::string value;
      if (!statement.Ops.empty())
        value = text.empty() ? std::string() : ApplyDTXValueOps(text, statement.Ops, false);
      else
        value = SliceColumns(text, statement.StartColumn, statement.Length);
      if (options_.TrimSpace) value = ReplaceWideBlanks(value);
      if (options_.Cut2Space) value = CollapseBlanks(value);
      if (options_.PassEmptyLine && Trim(value).empty()) continue;
      const std::string& kind = statement.Kind;
      if (kind == "N")
        value = NumberValue(value);
      else if (kind == "a" || kind == "b" || kind == "i")
        value = Trim(value);
      if (options_.CutQuotes) value = CutOuterQuotes(value);
      if (kind == "B" || kind == "b" || kind == "I" || kind == "i") {
        if (working.empty())
          working.push_back(value);
        else if ((kind == "I" || kind == "i") && !working.back().empty())
          working.back() += " " + value;
        else
          working.back() += value;
      } else if (working.empty() || working.back() != value) {
        working.push_back(value);
      }
    }
    // Blank lines go first; an ESC in a value then breaks its line, so
    // that a value can hold an empty line of its own.
    std::erase_if(working, [](const std::string& line) { return Trim(line).empty(); });
    std::vector<std::string> kept;
    for (const std::string& line : working) {
      std::string rest = line;
      for (std::size_t esc; (esc = rest.find('\x1B')) != std::string::npos; rest.erase(0, esc + 1))
        kept.push_back(rest.substr(0, esc));
      kept.push_back(rest);
    }
    SetEntryFieldLines(entry, statement.Entry, kept, true);
  }
}

}  // namespace vyr
