/*
 * Cuts a printout held as a list of lines into pages of fixed length and works out which lines are
 * to be read. FillPages pads the list and sets EffectiveOffset, which SelectBodyLines and
 * LastPageFirstLine take off before they divide by the page length, so it has to run before them
 * on the same list. SplitPageColumns rewrites side-by-side columns as lines of their own and
 * leaves the offset alone. SelectBodyLines returns indexes, not text, so its result holds only
 * while the list stays unchanged.
 */
#include "exchange/import/pagetext/PageModel.h"

#include <algorithm>

#include "exchange/import/dtx/DtxSyntax.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The caller passes the line already upper-cased, while each mark is upper-cased here, so case
// plays no part in the match. An empty mark is passed over.
bool HoldsAnyMark(const std::string& upperLine, const std::vector<std::string>& marks) {
  for (const std::string& mark : marks)
    if (!mark.empty() && Big5Find(upperLine, Big5UpperCase(PageMarkText(mark))) != std::string::npos)
      return true;
  return false;
}

// Matches with case, unlike HoldsAnyMark, so the line must come in as it was read.
bool HoldsMarkAsWritten(const std::string& line, const std::vector<std::string>& marks) {
  for (const std::string& mark : marks)
    if (!mark.empty() && Big5Find(line, PageMarkText(mark)) != std::string::npos) return true;
  return false;
}

// Offset counts from 1, and the shifts run in list order, each on the text left by the one before.
// With Offset 3, "ABCDEFG" gives "CDEFG"; an 'L' shift at position 2 with count 1 then gives
// "CEFG".
std::string PageColumnText(const std::string& line, const PageColumn& column) {
  std::string text = column.Offset > 1 ? (static_cast<std::size_t>(column.Offset - 1) < line.size()
                                              ? line.substr(static_cast<std::size_t>(column.Offset - 1))
                                              : std::string())
                                       : line;
  for (const PageColumnShift& shift : column.Shifts) {
    const std::size_t at = static_cast<std::size_t>(std::max(shift.Position, 1) - 1);
    if (shift.Count <= 0) continue;
    if (shift.Direction == 'R') {
      // string::insert throws when the position lies past the end, so a short line is first padded
      // with blanks up to it.
      if (at > text.size()) text.resize(at, ' ');
      text.insert(at, static_cast<std::size_t>(shift.Count), ' ');
    } else if (at < text.size()) {
      text.erase(at, static_cast<std::size_t>(shift.Count));
    }
  }
  return text;
}

}  // namespace

PageLineRange ParsePageLineRange(const std::string& valueIn) {
  const std::string value = Trim(valueIn);
  PageLineRange range;
  range.Set = true;
  const std::size_t dash = value.find('-');
  if (dash == std::string::npos) {
    range.First = range.Last = DTXIntegerOr(value, 0);
    return range;
  }
  range.First = DTXIntegerOr(value.substr(0, dash), 0);
  range.Last = DTXIntegerOr(value.substr(dash + 1), 0);
  // An open range such as "5-" reads as 5 and 0 and becomes 5 to 19999; "7-3" stays as it is, and
  // no row fits it.
  if (range.Last == 0 && range.Last < range.First) range.Last = 19999;
  return range;
}

std::string PageMarkText(const std::string& mark) { return Big5UpperCase(mark) == "$0C" ? "\f" : mark; }

// With a negative offset, the blank lines put in front count as lines of the first page and
// EffectiveOffset stays 0. A second call on the same list would put them in again.
void FillPages(std::vector<std::string>& lines, PageLayout& layout) {
  layout.EffectiveOffset = 0;
  const int length = layout.PageLength;
  if (layout.PageMarks.empty() || length <= 0) return;
  if (layout.Offset < 0)
    lines.insert(lines.begin(), static_cast<std::size_t>(-layout.Offset), std::string());
  else
    layout.EffectiveOffset = layout.Offset;
  // The lines before the effective offset are kept but belong to no page, so they stay out of the
  // count.
  std::vector<std::string> filled(
      lines.begin(), lines.begin() + std::min<std::size_t>(lines.size(), layout.EffectiveOffset));
  int counted = 0;
  for (std::size_t i = filled.size(); i < lines.size(); ++i) {
    ++counted;
    if (HoldsAnyMark(Big5UpperCase(lines[i]), layout.PageMarks)) {
      // A page longer than the page length keeps its lines: the mark then
      // ends the next page-length step.
      const int missing = (length - counted % length) % length;
      // With length 60 and the mark on the 45th counted line, 15 blank lines go in and the mark
      // becomes the 60th; on the 65th, 55 go in and it becomes the 120th.
      filled.insert(filled.end(), static_cast<std::size_t>(missing), std::string());
      counted = 0;
    }
    filled.push_back(lines[i]);
  }
  if (counted % length != 0)
    filled.insert(filled.end(), static_cast<std::size_t>(length - counted % length), std::string());
  lines = std::move(filled);
}

void SplitPageColumns(std::vector<std::string>& lines, const PageLayout& layout) {
  if (layout.Columns <= 1 || layout.StartPageMarks.empty() || layout.PageMarks.empty()) return;
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < lines.size()) {
    if (!HoldsMarkAsWritten(lines[i], layout.StartPageMarks)) {
      ++i;
      continue;
    }
    // Without a page mark further down, the block runs to the last line of the list, which then
    // stays whole too.
    std::size_t end = i + 1;
    while (end < lines.size() && !HoldsMarkAsWritten(lines[end], layout.PageMarks)) ++end;
    const std::size_t last = std::min(end, lines.size() - 1);
    // The block's first and last lines stay whole; every line of the block
    // is written once per column, so that with column after column each
    // column reads as a page of its own between the two marks.
    auto columnLine = [&](std::size_t k, int c) {
      if (k == i || k == last) return lines[k];
      const std::size_t index = static_cast<std::size_t>(c - 1);
      return PageColumnText(lines[k],
                            index < layout.ColumnLayout.size() ? layout.ColumnLayout[index] : PageColumn{});
    };
    // For lines S, a, P and two columns, "LR" gives S S a1 a2 P P; any other value gives S a1 P S
    // a2 P.
    if (layout.ColumnDirect == "LR") {
      for (std::size_t k = i; k <= last; ++k)
        for (int c = 1; c <= layout.Columns; ++c) out.push_back(columnLine(k, c));
    } else {
      for (int c = 1; c <= layout.Columns; ++c)
        for (std::size_t k = i; k <= last; ++k) out.push_back(columnLine(k, c));
    }
    i = last + 1;
  }
  lines = std::move(out);
}

std::vector<int> SelectBodyLines(const std::vector<std::string>& lines, const PageLayout& layout) {
  std::vector<int> chosen;
  const int length = layout.PageLength;
  const int count = static_cast<int>(lines.size());
  const PageLineRange page1 = layout.Line1.Set ? layout.Line1 : PageLineRange{true, 1, count};
  const PageLineRange page2 = layout.Line2.Set ? layout.Line2 : page1;
  bool inPage = false;
  int counter = 0;
  int firstItem = -1, endLine = -1;
  for (int p = 0; p < count; ++p) {
    const std::string upper = Big5UpperCase(lines[static_cast<std::size_t>(p)]);
    int row = p - layout.EffectiveOffset + 1;
    if (row < 1) continue;
    if (!layout.StartPageMarks.empty()) {
      if (HoldsAnyMark(upper, layout.StartPageMarks)) {
        inPage = true;
        counter = 1;
      } else if (!inPage) {
        continue;
      } else {
        ++counter;
      }
    }
    if (HoldsAnyMark(upper, layout.PageMarks)) {
      inPage = false;
      counter = 0;
      continue;
    }
    // The place in the page comes first, so that a start mark's first item
    // line counts in the same lines as the rows it is compared with on every
    // page.
    int page = 1;
    if (length > 0) {
      // While the counter is 0 and the length is 60, row 125 is row 5 of page 3; row 120 leaves no
      // remainder and is row 60 of page 2.
      const int position = counter >= 1 ? counter : row % length;
      page = row / length + (position > 0 ? 1 : 0);
      row = position == 0 ? length : position;
    }
    if (row == 1) firstItem = -1;
    for (const PageStartMark& mark : layout.StartMarks) {
      if (mark.Text.empty() || Big5Find(upper, Big5UpperCase(mark.Text)) == std::string::npos) continue;
      firstItem = row + mark.Lead;
      endLine = -1;
      // The lines between the mark and the first item line are never read;
      // the mark line itself is below the first item line unless the lead
      // count is 0.
      if (mark.Lead > 0) p += mark.Lead - 1;
      break;
    }
    if (HoldsAnyMark(upper, layout.EndMarks)) {
      endLine = row;
      continue;
    }
    // p may already stand past the mark line here, but that line's own row is below firstItem, so
    // the moved index is never pushed.
    if (!layout.StartMarks.empty() && (firstItem < 0 || row < firstItem)) continue;
    if (!layout.EndMarks.empty() && endLine >= 0 && row >= endLine) continue;
    if (layout.Line.Set) {
      if (row < layout.Line.First) continue;
      // Ends the whole pass, not just this page: with a range of 5-20, reaching row 21 here means
      // no later page is read.
      if (row > layout.Line.Last) break;
    } else {
      const PageLineRange& range = page <= 1 ? page1 : page2;
      if (row < range.First || row > range.Last) continue;
    }
    // Tested after the row checks, so an end-of-data mark on a line they passed over does not stop
    // the pass.
    if (HoldsAnyMark(upper, layout.EndOfDataMarks)) break;
    chosen.push_back(p);
  }
  return chosen;
}

int LastPageFirstLine(int lineCount, const PageLayout& layout) {
  const int length = layout.PageLength;
  if (length <= 0) return layout.EffectiveOffset;
  const int body = lineCount - layout.EffectiveOffset;
  int pages = body / length;
  // An exactly full last page must not count as a finished one: 120 lines of length 60 give index
  // 60, and 130 lines give 120.
  if (body % length == 0) --pages;
  return std::max(pages, 0) * length + layout.EffectiveOffset;
}

}  // namespace vyr
