#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "print/printing/PageExport.h"

namespace vyr {
namespace {

using namespace literals;

// Every font 10 px wide and 30 px high; a page 200 px wide (20 columns).
void CellOf(const FontSpec&, int& width, int& height) {
  width = 10;
  height = 30;
}

// A line as the export writes it: the page's width of blanks written over.
std::string Padded(const std::string& text) { return text + std::string(20 - text.size(), ' '); }

ShownPage PageOf(std::vector<std::tuple<std::string, int, int, std::string>> rows) {
  ShownPage page;
  page.Width = 200;
  for (auto& [type, top, left, text] : rows) {
    PageText row;
    row.Type = type;
    row.Top = top;
    row.Left = left;
    row.Text = text;
    page.Texts.push_back(row);
  }
  return page;
}

TEST(PageExportTest, TextRowsFallOnLinesByTheirHeight) {
  std::vector<std::string> lines;
  TextExportOptions options;
  options.DefaultCharWidth = 10;
  // 30 down: the first line; 39 (less than a third of a row lower): the
  // same line; one row further: the next; three rows further: two empty
  // lines between. Underlines and pictures are not written.
  AppendPageAsText(PageOf({{"A", 30, 0, "AB"},
                           {"A", 39, 50, "CD"},
                           {"_", 69, 0, "__"},
                           {"A", 69, 10, "EF"},
                           {"A", 159, 0, "GH"}}),
                   CellOf, options, lines);
  EXPECT_EQ(lines, (std::vector<std::string>{Padded("AB   CD"), Padded(" EF"), "", "", Padded("GH"), "\f"}));
  // The next page starts over from its top: a text near it is written onto
  // the form feed line.
  AppendPageAsText(PageOf({{"A", 5, 20, "X"}, {"A", 35, 0, "Y"}}), CellOf, options, lines);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
            (std::vector<std::string>{"\f X", Padded("Y"), "\f"}));
}

TEST(PageExportTest, BodyRowsStandOnTheFixedLineHeightAndChineseOptionsApply) {
  ShownPage page = PageOf({{"A", 100, 0, "A"}, {"A", 120, 0, "中B"_b5}});
  page.FixHeight = 20;
  page.BodyTop = 100;
  page.BodyBottom = 300;
  TextExportOptions options;
  options.DefaultCharWidth = 10;
  std::vector<std::string> lines;
  AppendPageAsText(page, CellOf, options, lines);
  // Inside the body rows are 20 px: five rows down, then the next line.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], Padded("A"));
  EXPECT_EQ(lines[5], Padded("中B"_b5));
  options.DropChinese = true;
  lines.clear();
  AppendPageAsText(page, CellOf, options, lines);
  EXPECT_EQ(lines[5], Padded("B"));
  options.DropChinese = false;
  options.ChineseAsBlanks = true;
  lines.clear();
  AppendPageAsText(page, CellOf, options, lines);
  EXPECT_EQ(lines[5], Padded("  B"));
}

TEST(PageExportTest, FileNamesOfTextAndPictureExports) {
  EXPECT_EQ(TextExportFileName("/d/A.LST"), "/d/A.LST");
  EXPECT_EQ(TextExportFileName("/d.x/A"), "/d.x/A.TXT");
  EXPECT_EQ(PageImageFileName("/d/F.JPG", 2, 9), "/d/F-2.JPG");
  EXPECT_EQ(PageImageFileName("/d/F.JPG", 3, 10), "/d/F-3.TIF");
}

}  // namespace
}  // namespace vyr
