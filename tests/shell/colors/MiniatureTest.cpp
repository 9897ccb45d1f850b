// What the colour dialog's miniature grids draw, what a click on them picks,
// and the rows they read.
#include "shell/colors/MiniatureColors.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "shell/colors/MiniatureTables.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using C = ScreenColor;

// The flag passed as second argument turns unmarked cells to BodyFixGridColor but leaves the two
// marked cases alone. The pick takes no such flag, so in these cases it must equal the colour
// drawn with the flag off, even where the grid shows the fixed colour.
TEST(MiniatureColorsTest, LineItemCellsDrawnAndPicked) {
  struct Case {
    ItemCell Cell;
    C Drawn, DrawnFixed, Picked;
  } cases[] = {
      {{3, true, true, true}, C::BodyMarkColor, C::BodyMarkColor, C::BodyMarkColor},
      {{4, true, false, false}, C::BodyMarkColor, C::BodyMarkColor, C::BodyMarkColor},
      {{3, false, true, true}, C::BodyHasItemNoColor, C::BodyFixGridColor, C::BodyHasItemNoColor},
      {{5, true, false, true}, C::BodyItemDataColor, C::BodyFixGridColor, C::BodyItemDataColor},
      {{1, false, false, false}, C::BodyEmptyDataColor, C::BodyFixGridColor, C::BodyEmptyDataColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Cell.RecNo);
    EXPECT_EQ(ItemCellColor(c.Cell, false), c.Drawn);
    EXPECT_EQ(ItemCellColor(c.Cell, true), c.DrawnFixed);
    EXPECT_EQ(ItemCellPick(c.Cell), c.Picked);
  }
  // A click that hits no cell arrives as nullopt and picks the grid's own colour.
  EXPECT_EQ(ItemCellPick(std::nullopt), C::BodyDataGridColor);
  EXPECT_EQ(ItemTitlePick(true), C::BodyIsMColor);
  EXPECT_EQ(ItemTitlePick(false), C::BodyDataTitleColor);
}

TEST(MiniatureColorsTest, HeaderAndRateRows) {
  // Rows count from 1. Row 2 is the sample of the line being edited; rows 1 and 3 check its
  // neighbours on both sides.
  EXPECT_EQ(HeaderRowColor(2), C::EntryIndicatorColor);
  EXPECT_EQ(HeaderRowColor(1), C::EntryDataGridColor);
  EXPECT_EQ(HeaderRowColor(3), C::EntryDataGridColor);
  EXPECT_EQ(RateCellColor(true, 2), C::SysGridDoneColor);
  EXPECT_EQ(RateCellColor(true, 3), C::SysEditColor);
  // The shared mode never shows the transferred-row colour.
  for (int recNo : {1, 2, 4}) EXPECT_EQ(RateCellColor(false, recNo), C::SysEditColor);
}

TEST(MiniatureTablesTest, HeaderRowCountsLinesAndCutsTheFirstOnACharacter) {
  // The first line is 39 + 8 = 47 bytes, so byte 40 is the first half of a two-byte character. The
  // result must end at byte 39, because half a character would show as garbage.
  const std::string chinese = Utf8ToBig5("貨品名稱");  // 8 bytes
  const std::string first = std::string(39, 'A') + chinese;
  const HeaderRowView row = HeaderRowOf(7, first + "\r\nsecond\r\nthird");
  EXPECT_EQ(row.EntryNo, 7);
  EXPECT_EQ(row.LineCount, 3);
  EXPECT_EQ(row.FirstLine, std::string(39, 'A'));
  // An empty text counts as no line, not as one blank line.
  EXPECT_EQ(HeaderRowOf(1, "").LineCount, 0);
}

class MiniatureTablesDbTest : public test::MainDatabaseTest {};

TEST_F(MiniatureTablesDbTest, WithoutLoadedWorkTheWorkTablesAreMissingAndNoFileIsMade) {
  db->CreateTable(*TableCatalogue().Find("Currency"));
  db->CreateTable(*TableCatalogue().Find("CurrPool"));
  // The empty main path stands for no loaded work. The data path still names a real folder, so the
  // is_empty check below can catch a file created by opening.
  Global.WorkMainPath = "";
  Global.WorkDataPath = Folder() + "work/";
  std::filesystem::create_directories(FolderPath() / "work");
  ColorMiniatureTables tables;
  tables.Open();
  EXPECT_NE(tables.Currency, nullptr);
  EXPECT_NE(tables.CurrPool, nullptr);
  EXPECT_EQ(tables.Forms, nullptr);
  EXPECT_EQ(tables.Item, nullptr);
  EXPECT_EQ(tables.Entry, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(FolderPath() / "work"));
  // A work table that was not opened stays a null pointer, and the reader must turn that into an
  // empty list.
  EXPECT_TRUE(ReadItemRows(tables.Item.get()).empty());
  tables.Close();
  EXPECT_EQ(tables.Currency, nullptr);
}

// Neither rate table is created here. Unlike the work tables, which may be missing, these two are
// required, so Open throws instead of leaving null pointers.
TEST_F(MiniatureTablesDbTest, MissingRateTablesFailTheOpening) {
  ColorMiniatureTables tables;
  EXPECT_THROW(tables.Open(), DbError);
}

}  // namespace
}  // namespace vyr
