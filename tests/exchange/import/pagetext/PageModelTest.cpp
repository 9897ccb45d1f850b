/*
 * Checks, on plain vectors of lines and without files or a database, how a page layout decides
 * which lines of a text count. Range texts are parsed first, and their results feed the layouts
 * whose selections are then compared line by line. The remaining tests cover the steps that
 * rewrite the lines in place, filling short pages and splitting columns, and the search for the
 * last page's start. Expectations name lines from 1, while the indexes returned by the code under
 * test start at 0.
 */
#include <gtest/gtest.h>

#include "exchange/import/pagetext/PageModel.h"

namespace vyr {
namespace {

// Lines "L1" ... "Ln", with the given lines replaced.
std::vector<std::string> Numbered(int count, std::vector<std::pair<int, std::string>> replaced = {}) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("L" + std::to_string(i));
  // Positions count from 1 and must lie within 1 to count, because the vector is indexed
  // unchecked.
  for (const auto& [at, text] : replaced) lines[static_cast<std::size_t>(at - 1)] = text;
  return lines;
}

// The selected lines' texts.
std::vector<std::string> Selected(const std::vector<std::string>& lines, const PageLayout& layout) {
  std::vector<std::string> texts;
  for (int index : SelectBodyLines(lines, layout)) texts.push_back(lines[static_cast<std::size_t>(index)]);
  return texts;
}

TEST(PageModelTest, LineRanges) {
  // An open end gets the fixed bound 19999, blanks around a number are ignored, and a start that
  // is no number gives 0. A reversed range keeps its end as written.
  EXPECT_EQ(ParsePageLineRange("5-").Last, 19999);
  EXPECT_EQ(ParsePageLineRange(" 7 ").First, 7);
  EXPECT_EQ(ParsePageLineRange("7").Last, 7);
  EXPECT_EQ(ParsePageLineRange("x-3").First, 0);
  EXPECT_EQ(ParsePageLineRange("3-2").Last, 2);
}

struct SelectionCase {
  const char* Name;
  std::vector<std::string> Lines;
  PageLayout Layout;
  std::vector<std::string> Expected;
};

TEST(PageModelTest, BodyLineSelection) {
  PageLayout from5;
  // Twelve lines make two pages of six, so "5-" picks L5 and L6, then L11 and L12.
  from5.PageLength = 6;
  from5.Line = ParsePageLineRange("5-");
  PageLayout only7;
  only7.Line = ParsePageLineRange("7");
  PageLayout lead2;
  lead2.StartMarks = {{"HEAD", 2, 5}};
  PageLayout endMarks;
  // A lead of 0 keeps the mark's own line. The TOTAL line is dropped, and so is L4, which lies
  // between two blocks.
  endMarks.StartMarks = {{"HEAD", 0, 0}};
  endMarks.EndMarks = {"TOTAL"};
  PageLayout endOnStart;
  endOnStart.StartMarks = {{"HEAD", 1, 0}};
  endOnStart.EndMarks = {"TOTAL"};
  PageLayout endOfData;
  // Marks match in either case, and the marked line itself is left out.
  endOfData.EndOfDataMarks = {"end of data"};
  // Every page needs its own start mark, counted in the page's own lines.
  PageLayout perPage;
  perPage.PageLength = 5;
  perPage.StartMarks = {{"head", 1, 0}};
  PageLayout pages;
  pages.PageLength = 4;
  // Line1 serves page one and Line2 page two, so "4" means the fourth line of L5 to L8, which is
  // L8.
  pages.Line1 = ParsePageLineRange("2-3");
  pages.Line2 = ParsePageLineRange("4");
  PageLayout startPage;
  startPage.StartPageMarks = {"<P>"};
  startPage.PageMarks = {"</P>"};
  const std::vector<SelectionCase> cases = {
      {"line 5- on each page", Numbered(12), from5, {"L5", "L6", "L11", "L12"}},
      {"line 7 stops at 8", Numbered(10), only7, {"L7"}},
      {"lead count 2", Numbered(6, {{2, "x HEAD x"}}), lead2, {"L4", "L5", "L6"}},
      {"end mark to next start",
       Numbered(7, {{1, "HEAD"}, {3, "TOTAL"}, {5, "HEAD"}}),
       endMarks,
       {"HEAD", "L2", "HEAD", "L6", "L7"}},
      // An end mark on the start mark's own line ends that block at once.
      {"end mark on the start line", Numbered(4, {{1, "HEAD TOTAL"}, {3, "HEAD"}}), endOnStart, {"L4"}},
      {"end of data", Numbered(4, {{3, "END OF DATA"}}), endOfData, {"L1", "L2"}},
      {"start mark per page",
       Numbered(10, {{2, "HEAD"}, {8, "HEAD"}}),
       perPage,
       {"L3", "L4", "L5", "L9", "L10"}},
      {"line1 and line2", Numbered(8), pages, {"L2", "L3", "L8"}},
      {"start-page and page marks", {"a", "<p>", "b", "</p>", "c"}, startPage, {"<p>", "b"}},
  };
  for (const SelectionCase& c : cases) EXPECT_EQ(Selected(c.Lines, c.Layout), c.Expected) << c.Name;
}

TEST(PageModelTest, PagesFilledToTheirLength) {
  PageLayout layout;
  layout.PageLength = 4;
  // The offset keeps "top" outside the pages. The mark closes its page as fourth line, so "a"
  // needs two blanks before it, and "b", "c" need two after them.
  layout.Offset = 1;
  layout.PageMarks = {"$0C"};
  std::vector<std::string> lines = {"top", "a", "\f", "b", "c"};
  FillPages(lines, layout);
  EXPECT_EQ(layout.EffectiveOffset, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"top", "a", "", "", "\f", "b", "c", "", ""}));
  // A negative offset puts blank lines in front; the offset in effect is 0.
  PageLayout negative = layout;
  // The copy still carries the effective offset 1 from the call above, so the 0 below shows that
  // it is set anew.
  negative.Offset = -2;
  lines = {"a", "\f"};
  FillPages(lines, negative);
  EXPECT_EQ(negative.EffectiveOffset, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "", "a", "\f"}));
  // Page marks without a page length leave the lines and the offset alone.
  PageLayout noLength;
  noLength.Offset = 3;
  noLength.PageMarks = {"X"};
  lines = {"X", "a"};
  FillPages(lines, noLength);
  EXPECT_EQ(noLength.EffectiveOffset, 0);
  EXPECT_EQ(lines.size(), 2u);
}

TEST(PageModelTest, LastPage) {
  PageLayout layout;
  layout.PageLength = 60;
  EXPECT_EQ(LastPageFirstLine(130, layout), 120);
  // An exact multiple must not yield an empty third page: 120 lines end with the page that starts
  // at index 60.
  EXPECT_EQ(LastPageFirstLine(120, layout), 60);
  // Without a page length the text is one page: no division by zero.
  layout.PageLength = 0;
  EXPECT_EQ(LastPageFirstLine(130, layout), 0);
}

TEST(PageModelTest, ColumnsSideBySide) {
  PageLayout layout;
  layout.Columns = 2;
  layout.StartPageMarks = {"TOP"};
  layout.PageMarks = {"BOTTOM"};
  layout.ColumnLayout.resize(2);
  // Character 4 of "a1 b1" starts "b1", and the shift to the right by 1 makes it " b1". Mark lines
  // are copied whole into both columns.
  layout.ColumnLayout[1].Offset = 4;
  layout.ColumnLayout[1].Shifts = {{1, 'R', 1}};
  std::vector<std::string> lines = {"skip", "TOP", "a1 b1", "a2 b2", "BOTTOM", "after"};
  SplitPageColumns(lines, layout);
  // Each column is a page of its own between the marks.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"TOP", "a1 b1", "a2 b2", "BOTTOM", "TOP", " b1", " b2", "BOTTOM"}));
  // "LR" takes each line through both columns before the next line, instead of finishing one
  // column first.
  layout.ColumnDirect = "LR";
  lines = {"TOP", "a1 b1", "a2 b2", "BOTTOM"};
  SplitPageColumns(lines, layout);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"TOP", "TOP", "a1 b1", " b1", "a2 b2", " b2", "BOTTOM", "BOTTOM"}));
}

}  // namespace
}  // namespace vyr
