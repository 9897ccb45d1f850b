/*
 * Checks how texts and pictures become rows of the preview table. The markup test calls
 * ApplyUnderlineMarkup directly; the fixture tests drive ItemWriters, which sets its font on a
 * PageTable and writes rows through it. That page table is closed before PrevTempView is read back
 * from the work folder. Positions go in as millimetres and are stored as pixels at 96 to the inch,
 * so 10 mm reads back as 38.
 */
#include "print/composer/ItemWriters.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/PageTable.h"

namespace vyr {
namespace {

using namespace literals;

TEST(UnderlineMarkupTest, MarkersBecomeUnderlineLines) {
  struct Case {
    std::string Line;
    bool KeepPos;
    bool Underlined;
    std::string Text;
    std::string Underline;
  };
  // Without KeepPos the markers vanish and eight characters remain; with it each becomes a blank,
  // so the length stays ten. Doubled underscores stay in the text and are underlined with what
  // they enclose. The underscore inside the mail address leaves the whole line as it was, even its
  // _X_. Underlines are counted in bytes: the Big5 case gives three.
  const Case cases[] = {
      {"AB _CD_ EF", false, true, "AB CD EF", "   __   "},
      {"AB _CD_ EF", true, true, "AB  CD  EF", "    __    "},
      {"A__B__C", false, true, "A__B__C", " _____ "},
      {"mail a_b@x.com _X_", false, false, "mail a_b@x.com _X_", ""},
      {"no markers", false, false, "no markers", ""},
      // A Big5 character whose second byte is "_" is no marker.
      {"\xA4\x5F_X_", false, true, "\xA4\x5FX", "  _"},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh state, since an open span carries over into the next line.
    MarkupState state;
    std::string line = c.Line, underline;
    EXPECT_EQ(ApplyUnderlineMarkup(line, underline, state, c.KeepPos), c.Underlined) << c.Line;
    EXPECT_EQ(line, c.Text) << c.Line;
    EXPECT_EQ(underline, c.Underline) << c.Line;
    EXPECT_FALSE(state.Span) << c.Line;
  }
  // A span left open underlines the rest of its line and the next lines
  // until a marker closes it.
  MarkupState state;
  std::string first = "AB _CD", second = "EFGH", third = "IJ_ KL", underline;
  EXPECT_TRUE(ApplyUnderlineMarkup(first, underline, state, false));
  EXPECT_EQ(first + "|" + underline, "AB CD|   __");
  EXPECT_TRUE(ApplyUnderlineMarkup(second, underline, state, false));
  EXPECT_EQ(underline, "____");
  EXPECT_TRUE(ApplyUnderlineMarkup(third, underline, state, false));
  EXPECT_EQ(third + "|" + underline, "IJ KL|__   ");
  EXPECT_FALSE(state.Span);
}

class ItemWritersTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    pages.SetFolder(work);
    pages.Create();
    writers.SetDefaultFont("細明體"_b5, 11);
    writers.SetCanvasFont("", false, 0, 0, 0);
  }
  void TearDown() override {
    pages.Remove();
    ComposerTest::TearDown();
  }
  // "type:mode:VPos:HPos:data" of every row.
  std::vector<std::string> Rows() {
    pages.Close();
    std::vector<std::string> rows;
    Table table("PrevTempView", work);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      std::string row;
      for (const char* name : {"Type", "Mode", "VPos", "HPos", "Data"})
        row += table.FieldByName(name).AsString() + ":";
      rows.push_back(row);
    }
    return rows;
  }

  // Must stay above writers, whose initializer takes it.
  PageTable pages{measurer};
  ItemWriters writers{pages, graphics};
};

TEST_F(ItemWritersTest, TheDefaultFontKeepsTheDefaultMetricsOthersAreMeasured) {
  EXPECT_EQ(writers.CharWidthPx, 8);
  EXPECT_EQ(writers.LineHeightPx, 16);
  EXPECT_NEAR(writers.LineHeightMM, 4.2333333, 1e-6);
  writers.SetCanvasFont("Arial", false, 0, kStyleBold, 12);
  EXPECT_EQ(writers.CharWidthPx, 8);
  EXPECT_EQ(writers.LineHeightPx, 22);
  EXPECT_TRUE(pages.Font.Bold);
  writers.BodyFont = {"Courier New", 9};
  writers.SetCanvasFont("", true, 0, 0, 0);
  EXPECT_EQ(pages.Font.Name, "Courier New");
  EXPECT_EQ(pages.Font.Size, 9);
}

// A ^^ line is dropped. Combining puts a blank between ABC and DEF but none before the Chinese
// text. A width of 1 mm, less than one character, gives way to the longest trimmed line: 9
// characters at 12 to the inch, 19.05 mm. Without word wrap each source line keeps only its first
// piece, so CCCC is lost, and FFFF exceeds the height.
TEST_F(ItemWritersTest, EntryTextsBecomePrintLines) {
  struct Case {
    std::vector<std::string> Source;
    bool WordWrap, Combine;
    double Height, Width;
    std::vector<std::string> Lines;
    double Returned;
  };
  // Measured on the canvas in the default font as the stand-in sets it:
  // 7 pixels a character, 20 a line (20 mm hold 10 characters, 12 mm two lines).
  const Case cases[] = {
      {{"^^", "ABC"}, true, false, 0, 50, {"ABC"}, 50},
      {{"ABC", "DEF", "中文"_b5}, false, true, 0, 100, {"ABC DEF中文"_b5}, 100},
      {{"LONG LINE  ", "X"}, true, false, 0, 1, {"LONG LINE", "X"}, 9 * (25.4 / 12)},
      {{"AAAA BBBB CCCC", "DDDD EEEE", "FFFF"}, false, false, 12, 20, {"AAAA BBBB", "DDDD EEEE"}, 20},
      {{"AAAA BBBB CCCC"}, true, false, 0, 20, {"AAAA BBBB", "CCCC"}, 20},
      // A padded total keeps its digits: only the blanks it has no room for go.
      {{"        4,405.00"}, false, false, 0, 20, {"  4,405.00"}, 20},
      {{"      95.50KGM  "}, true, false, 0, 20, {"  95.50KGM"}, 20},
  };
  for (const Case& c : cases) {
    std::vector<std::string> source = c.Source, lines;
    EXPECT_NEAR(writers.WrapEntryLines(source, lines, true, c.WordWrap, c.Combine, c.Height, c.Width),
                c.Returned, 1e-6);
    EXPECT_EQ(lines, c.Lines) << c.Source[0];
  }
}

TEST_F(ItemWritersTest, LinesAreWrittenWithUnderlineAndMarkerRows) {
  writers.VOffset = 1;
  MarkupState state;
  writers.WriteTextLines({"AB _CD_ EF", "PLAIN"}, 0, 0, 10, 20, 5, true, "", state);
  // Two lines of 5 mm from 20 mm end at 30: VOffset moves the rows, not the cursor.
  EXPECT_NEAR(writers.TextCursor, 30, 1e-9);
  // Only index 1 is written, so Y starts at 40 mm plus the offset, not a line lower. Its = row
  // follows 16 pixels below, while the _ row of the next call shares its text's position.
  writers.WriteTextLines({"X", "Y", "Z"}, 1, 1, 10, 40, 5, false, "=", state);
  writers.WriteTextLines({"U"}, 0, 0, 10, 50, 5, false, "_", state);
  Global.PrintUnderLine = false;
  EXPECT_EQ(writers.WriteTextLines({"AB _CD_"}, 0, 0, 10, 60, 5, true, "", state), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "A:4:79:38:AB CD EF:", "_:4:79:38:   __   :", "A:2:98:38:PLAIN:", "A:5:155:38:Y:",
                        "v:5:171:38:=:", "A:6:193:38:U:", "v:6:193:38:_:", "A:2:231:38:AB _CD_:"}));
}

TEST_F(ItemWritersTest, PicturesFitTheirBoxOrTakeTheirOwnSize) {
  graphics.Pictures["logo.bmp"] = {100, 50, 0, 0};
  graphics.Pictures["scan.bmp"] = {600, 300, 300, 300};
  // The 20 mm box holds 75 whole pixels, so 100 by 50 shrinks in proportion to 75 by 37.
  EXPECT_NEAR(writers.PlaceImageItem("logo.bmp", 20, 20, 10, 10, false), 37 * 25.4 / 96, 1e-9);
  // With a zero box the picture's resolution decides: 600 by 300 at 300 to the inch prints 2
  // inches by 1.
  EXPECT_NEAR(writers.PlaceImageItem("scan.bmp", 0, 0, 10, 10, false), 25.4, 1e-9);
  EXPECT_EQ(writers.PlaceImageItem("none.bmp", 7, 7, 10, 10, false), 7);
  pages.Close();
  Table table("PrevTempView", work);
  table.Open();
  ASSERT_EQ(table.RecordCount(), 2);
  table.First();
  EXPECT_EQ(table.FieldByName("Width").AsInteger(), 75);   // 19.84 mm
  EXPECT_EQ(table.FieldByName("Height").AsInteger(), 37);  // 9.79 mm
  table.Next();
  EXPECT_EQ(table.FieldByName("Width").AsInteger(), 192);  // 50.8 mm
  EXPECT_EQ(table.FieldByName("CombineID").AsString(), "Graphic");
}

}  // namespace
}  // namespace vyr
