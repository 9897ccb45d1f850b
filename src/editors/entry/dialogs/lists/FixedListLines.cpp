/*
 * Translates between stored text lines with fixed byte columns and the rows a list window edits.
 * Layout-driven lines go through ReadBlankJoinedLine and BlankJoinedLine, which walk the same
 * widths, so a layout must be the same for both directions. Shipping marks and certificate copies
 * have their own column rules and are handled without a layout. Readers skip unusable lines and
 * writers leave out blank rows, so a round trip can return fewer lines than it was given.
 */
#include "editors/entry/dialogs/lists/FixedListLines.h"

#include <cstdint>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The cut can stop one byte short of the width to keep a two-byte character whole; the padding
// then fills that byte, so the following fields stay in their columns.
std::string FitListField(const std::string& text, int width) {
  return PadRightSpaces(Big5SafeHead(text, static_cast<std::size_t>(width)), width);
}

bool IsBlankListLine(const std::string& line) { return Trim(line).empty(); }

// Strips blanks and control characters from the end only. Without the unsigned cast, Big5 bytes of
// 0x80 and above would be negative where char is signed and would be stripped as well.
std::string TrimmedEnd(std::string line) {
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= 0x20) line.pop_back();
  return line;
}

}  // namespace

ListCells ReadBlankJoinedLine(const BlankJoinedLayout& layout, const std::string& line) {
  ListCells cells;
  // Columns count from 1, and each step adds the width and the joining blank: the widths 1, 3, 3,
  // 8, 8 start at columns 1, 3, 7, 11 and 20.
  int at = 1;
  for (std::size_t i = 0; i < layout.Widths.size(); ++i) {
    const bool last = i + 1 == layout.Widths.size();
    if (last && layout.LastUpToBlank) {
      // Leading blanks must go first, or the search would stop at once and give an empty cell.
      // When no blank follows, the whole rest is the cell.
      const std::string rest = TrimLeft(CopyToEnd(line, at));
      cells.push_back(rest.substr(0, Big5Find(rest, " ")));
    } else {
      cells.push_back(Trim(CopyBytes(line, at, layout.Widths[i])));
    }
    at += layout.Widths[i] + 1;
  }
  return cells;
}

std::string BlankJoinedLine(const BlankJoinedLayout& layout, const ListCells& cells) {
  std::string line;
  for (std::size_t i = 0; i < layout.Widths.size(); ++i) {
    // A row with fewer cells than the layout has fields is completed with empty ones, so the line
    // still gets its full set of columns.
    const std::string cell = i < cells.size() ? Trim(cells[i]) : std::string();
    const bool last = i + 1 == layout.Widths.size();
    if (i > 0) line += ' ';
    // A last field that is read up to a blank is padded but not cut; nothing follows it that a
    // longer value could push out of place.
    line += last && layout.LastUpToBlank ? PadRightSpaces(cell, layout.Widths[i])
                                         : FitListField(cell, layout.Widths[i]);
  }
  if (layout.TrailingBlank) line += ' ';
  return layout.TrimEnd ? TrimmedEnd(line) : line;
}

const BlankJoinedLayout& ExaminationLayout() {
  static const BlankJoinedLayout layout{{1, 3, 3, 8, 8}, true, false, false};
  return layout;
}

const BlankJoinedLayout& SingleWindowDocLayout() {
  static const BlankJoinedLayout layout{{2, 2, 50, 60, 5, 2, 200, 2}, false, true, true};
  return layout;
}

std::vector<ListCells> ReadExaminationLines(const std::vector<std::string>& lines) {
  std::vector<ListCells> rows;
  for (const std::string& line : lines)
    if (!line.empty()) rows.push_back(ReadBlankJoinedLine(ExaminationLayout(), line));
  return rows;
}

std::vector<std::string> ExaminationLines(const std::vector<ListCells>& rows) {
  std::vector<std::string> lines;
  for (const ListCells& row : rows) {
    std::string line = BlankJoinedLine(ExaminationLayout(), row);
    if (!IsBlankListLine(line)) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<ListCells> ReadSingleWindowDocLines(const std::vector<std::string>& lines) {
  std::vector<ListCells> rows;
  const auto item = static_cast<std::size_t>(SingleWindowDocField::ItemNo);
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    ListCells row = ReadBlankJoinedLine(SingleWindowDocLayout(), line);
    std::int64_t number = 0;
    // A zero, negative or non-numeric item number becomes an empty cell, while the rest of the
    // document row is kept. The index is in range because reading gives one cell per width.
    if (!TryTextToInt(row[item], number) || number <= 0) row[item].clear();
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> SingleWindowDocLines(const std::vector<ListCells>& rows) {
  std::vector<std::string> lines;
  for (const ListCells& row : rows) {
    std::string line = BlankJoinedLine(SingleWindowDocLayout(), row);
    if (!IsBlankListLine(line)) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<ListCells> ReadDocumentLines(const std::vector<std::string>& lines, int typeWidth,
                                         int noteWidth) {
  std::vector<ListCells> rows;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    // Trailing blanks are dropped before the length test, so a type padded to its columns with no
    // note behind it counts as a type alone. Passing the test also proves that line[typeWidth]
    // exists.
    const std::string kept = TrimmedEnd(line);
    if (static_cast<int>(kept.size()) <= typeWidth) {
      rows.push_back({Trim(kept), ""});
    } else if (line[static_cast<std::size_t>(typeWidth)] == ' ' &&
               Big5SafeHead(line, static_cast<std::size_t>(typeWidth)).size() ==
                   static_cast<std::size_t>(typeWidth)) {
      // With typeWidth 3 the type is in columns 1 to 3, the blank in column 4 and the note from
      // column 5, hence typeWidth + 2. The size comparison above keeps out a line whose type
      // columns would end within a two-byte character.
      rows.push_back({Trim(CopyBytes(line, 1, typeWidth)), Trim(CopyBytes(line, typeWidth + 2, noteWidth))});
    } else {
      rows.push_back({"", Trim(line)});
    }
  }
  return rows;
}

std::vector<std::string> DocumentLines(const std::vector<ListCells>& rows, int typeWidth, int noteWidth) {
  const BlankJoinedLayout layout{{typeWidth, noteWidth}, false, false, false};
  std::vector<std::string> lines;
  for (const ListCells& row : rows) {
    std::string line = BlankJoinedLine(layout, row);
    if (!IsBlankListLine(line)) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<ShippingMark> ReadShippingLines(const std::vector<std::string>& lines) {
  std::vector<ShippingMark> rows;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    ShippingMark row;
    if (!ParseDateText(Trim(CopyBytes(line, 1, 9)), row.Date, false)) row.Date = 0;
    // The size test allows a line that holds a date alone; its lot stays empty.
    if (line.size() > 9) row.Lot = Trim(CopyToEnd(line, 10));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> ShippingLines(const std::vector<ShippingMark>& rows) {
  std::vector<std::string> lines;
  for (const ShippingMark& row : rows) {
    const std::string date = row.Date != 0 ? DateToDisplayText(row.Date) : std::string();
    // A 9-character date takes 10 columns, so its lot starts at column 11; otherwise it starts at
    // column 10. ShippingLines and ReadShippingLines still agree, because the reader trims the
    // extra blank.
    std::string line = PadRightSpaces(date, date.size() == 9 ? 10 : 9) + FitListField(Trim(row.Lot), 20);
    if (!IsBlankListLine(line)) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<CopyCount> ReadCopyLines(const std::vector<std::string>& lines) {
  std::vector<CopyCount> rows;
  for (const std::string& line : lines) {
    const std::string text = Trim(line);
    // The shortest usable line has 3 characters: a kind, a blank and a count, as in "A 1".
    if (text.size() <= 2 || Big5Find(text, "^") != std::string::npos) continue;
    const std::size_t blank = Big5Find(text, " ");
    if (blank == std::string::npos) continue;
    rows.push_back({std::string(Big5SafeHead(Trim(text.substr(0, blank)), kCopyKindSize)),
                    TextToIntDef(Trim(text.substr(blank + 1)), 0)});
  }
  return rows;
}

std::vector<std::string> CopyLines(const std::vector<CopyCount>& rows) {
  std::vector<std::string> lines;
  for (const CopyCount& row : rows) {
    const std::string kind = Trim(std::string(Big5SafeHead(row.Kind, kCopyKindSize)));
    if (kind.empty() || row.Count <= 0) continue;
    // The caret line is added with the first row that is kept, so a list without usable rows gives
    // no lines at all.
    if (lines.empty()) lines.push_back("^     ^");
    // The kind has at most 3 bytes, so padding it to 6 leaves blanks for ReadCopyLines to split
    // at.
    lines.push_back(PadRightSpaces(kind, 6) + PadRightSpaces(std::to_string(row.Count), 4));
  }
  return lines;
}

}  // namespace vyr
