// The fixed-column lines of the header entries that list window edits: one
// row of cells per line and back. A layout is data (the widths of its
// fields); reading and writing are pure and step over two-byte characters.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// The cells of one row, in field order, trimmed.
using ListCells = std::vector<std::string>;

// A line of fields each padded to its width with one blank between them.
// Reading takes every field from its columns, trimmed; writing cuts a longer
// value at its width (never inside a character), so each field keeps its
// columns. A row whose line is blank is not written.
struct BlankJoinedLayout {
  std::vector<int> Widths;
  // The examination marks end with one more blank; the attached documents of
  // a single-window declaration drop the trailing blanks.
  bool TrailingBlank = false;
  bool TrimEnd = false;
  // The last field is read up to the next blank rather than by its width, so
  // an item number written wider than its column comes back whole.
  bool LastUpToBlank = false;
};

ListCells ReadBlankJoinedLine(const BlankJoinedLayout& layout, const std::string& line);
std::string BlankJoinedLine(const BlankJoinedLayout& layout, const ListCells& cells);

// Examination marks: status 1, year 3, track 3, start and end numbers 8; a
// line of 28 characters.
const BlankJoinedLayout& ExaminationLayout();
// Attached documents of a single-window declaration: type 2, agency 2, number
// 50, description 60, format 5, class 2, picture file 200 and item number 2.
const BlankJoinedLayout& SingleWindowDocLayout();
// The single-window document fields in line order.
enum class SingleWindowDocField { TypeCode, AgencyID, ID, Content, Format, Class, FileName, ItemNo };

// Reads lines into rows (empty lines skipped) and writes rows into lines
// (blank lines left out); the item number of a single-window document is kept
// only when it is a whole number above 0.
std::vector<ListCells> ReadExaminationLines(const std::vector<std::string>& lines);
std::vector<std::string> ExaminationLines(const std::vector<ListCells>& rows);
std::vector<ListCells> ReadSingleWindowDocLines(const std::vector<std::string>& lines);
std::vector<std::string> SingleWindowDocLines(const std::vector<ListCells>& rows);

// Attached documents and application reasons: the type in typeWidth
// columns, a blank and the note in noteWidth columns. A line whose type
// columns are not followed by a blank is all note; a line no longer than
// the type is all type.
std::vector<ListCells> ReadDocumentLines(const std::vector<std::string>& lines, int typeWidth, int noteWidth);
std::vector<std::string> DocumentLines(const std::vector<ListCells>& rows, int typeWidth, int noteWidth);

// Shipping marks: the manufacturing date in the display format (a 9-character
// date padded to 10, any other to 9; no date, 9 blanks) and the lot number
// padded to 20. Reading takes the date from columns 1-9 (none when it reads
// as no date) and the lot number from column 10 on.
struct ShippingMark {
  TDateTime Date = 0;
  std::string Lot;
};
std::vector<ShippingMark> ReadShippingLines(const std::vector<std::string>& lines);
std::vector<std::string> ShippingLines(const std::vector<ShippingMark>& rows);

// Certificate copies: the caret line "^     ^", then per row with a kind and
// more than 0 copies the kind padded to 6 and the count padded to 4. Reading
// skips the caret line, lines of 2 characters or fewer and lines without a
// blank; a count that is no number reads as 0.
// The copy kind holds 3 bytes; a longer one is cut, a Chinese character whole.
inline constexpr std::size_t kCopyKindSize = 3;
struct CopyCount {
  std::string Kind;
  int Count = 0;
};
std::vector<CopyCount> ReadCopyLines(const std::vector<std::string>& lines);
std::vector<std::string> CopyLines(const std::vector<CopyCount>& rows);

}  // namespace vyr
