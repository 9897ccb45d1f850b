// Sorting the items of a small body: whole items move, subtotals vanish,
// the total block stays, numbers sort by value, a block widens to whole
// items, items sort within their description headings, and a body past
// 9,999 rows keeps every row with its item.
#include "editors/body/BodySort.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "platform/db/Database.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class BodySortTest : public test::BodyFixture {
 protected:
  // The values of a field of every row, joined by "|".
  std::string Column(int fieldNo) {
    std::string values;
    for (int row = 1; row <= item->RecordCount(); ++row)
      values += (row > 1 ? "|" : "") + Trim(At(row, fieldNo));
    return values;
  }
};

TEST_F(BodySortTest, WholeItemsMoveSubtotalsVanishTotalsStay) {
  DefineField(3, "R", 10, 4, 0);
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rows;  // F1 mark, F2 text, F3 number, F4 tag
    int field;
    bool ascending;
    const char* tags;
    bool oneBigBMark = false;
  };
  // With one "B" heading every row up to the next mark, a row left empty
  // under a heading is a heading row and adds nothing to the key; one under
  // an item stays the item's.
  const std::vector<std::vector<std::string>> inherited = {{"1", "C", "", "c1"}, {"B", "", "", "h1"},
                                                           {"", "Z", "", "h2"},  {"2", "A", "", "a1"},
                                                           {"", "", "", "a2"},   {"3", "B", "", "b1"}};
  const Case cases[] = {
      {"marks of their own", inherited, 2, true, "b1|c1|h1|h2|a1|a2"},
      {"marks inherited from one B", inherited, 2, true, "h1|h2|a1|a2|b1|c1", true},
      {"items with continuation rows",
       {{"1", "C", "", "c1"},
        {"", "", "", "c2"},
        {"2", "A", "", "a1"},
        {"", "", "", "a2"},
        {"3", "B", "", "b1"}},
       2,
       true,
       "a1|a2|b1|c1|c2"},
      {"descending",
       {{"1", "C", "", "c1"}, {"", "", "", "c2"}, {"2", "A", "", "a1"}, {"3", "B", "", "b1"}},
       2,
       false,
       "c1|c2|b1|a1"},
      {"subtotals vanish, the total block stays",
       {{"1", "B", "", "b"},
        {"S", "", "", "s"},
        {"2", "A", "", "a"},
        {"T", "", "", "t"},
        {"", "Z", "", "after"}},
       2,
       true,
       "a|b|t|after"},
      {"numbers by value, units after them",
       {{"1", "", "10 PCS", "ten"},
        {"2", "", "9 PCS", "nine"},
        {"3", "", "100", "hundred"},
        {"4", "", "-5", "minus"}},
       3,
       true,
       "minus|nine|ten|hundred"},
      {"a heading moves with the first item under it",
       {{"B", "", "", "head"}, {"1", "Z", "", "z"}, {"2", "A", "", "a"}, {"", "", "", "a2"}},
       2,
       true,
       "a|a2|head|z"},
      {"equal keys keep their order",
       {{"1", "K", "", "first"}, {"2", "k", "", "second"}, {"3", "A", "", "a"}},
       2,
       true,
       "a|first|second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Global.UseOneBigBMark = c.oneBigBMark;
    item->EmptyTable();
    AddRows(c.rows);
    ASSERT_TRUE(SortBodyRows(*editor, "F" + std::to_string(c.field), c.ascending));
    EXPECT_EQ(item->RecNo(), 1);
    EXPECT_EQ(Column(4), c.tags);
  }
  Global.UseOneBigBMark = false;
}

// Within description headings: headings by their text, each before its
// items, items before the first heading staying first; a repeated heading
// dropped on request; kind 3 breaks equal keys by item number.
TEST_F(BodySortTest, ItemsSortWithinTheirHeadings) {
  // F1 mark, F2 heading text, F3 sort key, F4 tag.
  const std::vector<std::vector<std::string>> shelves = {
      {"1", "", "Z", "z"},      {"B", "WOOD", "", "hw"},  {"2", "", "C", "c"}, {"3", "", "A", "a"},
      {"", "", "", "a2"},       {"B", "METAL", "", "hm"}, {"4", "", "B", "b"}, {"S", "", "", "s"},
      {"B", "WOOD", "", "hw2"}, {"5", "", "B", "wb"},     {"T", "", "", "t"}};
  const std::vector<std::vector<std::string>> ties = {
      {"B", "H", "", "h"}, {"7", "", "K", "k7"}, {"6", "", "K", "k6"}, {"5", "", "A", "a5"}};
  struct Case {
    const char* name;
    const std::vector<std::vector<std::string>>& rows;
    int kind;
    bool drop, ascending;
    const char* tags;
  };
  const Case cases[] = {
      {"repeated headings kept", shelves, 2, false, true, "z|hm|b|hw|hw2|a|a2|wb|c|t"},
      {"repeated heading dropped", shelves, 2, true, true, "z|hm|b|hw|a|a2|wb|c|t"},
      {"descending", shelves, 2, true, false, "z|hw|c|wb|a|a2|hm|b|t"},
      {"equal keys by first row", ties, 2, false, true, "h|a5|k7|k6"},
      {"equal keys by item number", ties, 3, false, true, "h|a5|k6|k7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->EmptyTable();
    AddRows(c.rows);
    BodySortOptions options;
    options.SortKind = c.kind;
    options.GroupField = "F2";
    options.DropRepeatedHeadings = c.drop;
    ASSERT_TRUE(SortBodyRows(*editor, "F3", c.ascending, options));
    EXPECT_EQ(Column(4), c.tags);
  }
}

TEST_F(BodySortTest, BlockWidensToWholeItemsOrIsLeftAlone) {
  const std::vector<std::vector<std::string>> rows = {{"1", "Z", "z"},  {"2", "Y", "y1"}, {"", "", "y2"},
                                                      {"3", "X", "x1"}, {"", "", "x2"},   {"4", "A", "a"}};
  AddRows(rows);
  // The block starts on item 2's continuation row and ends on item 3's
  // first row: items 2 and 3 are sorted, items 1 and 4 stay.
  editor->BlockStart = 3;
  editor->BlockEnd = 4;
  ui->Answer(mrYes);
  ASSERT_TRUE(SortBodyRows(*editor, "F2", true));
  EXPECT_EQ(Column(3), "z|x1|x2|y1|y2|a");
  EXPECT_EQ(editor->BlockStart, 2);
  EXPECT_EQ(editor->BlockEnd, 5);

  // OK sorts every row and clears the block; Cancel changes nothing.
  ui->Answer(mrOk);
  ASSERT_TRUE(SortBodyRows(*editor, "F2", true));
  EXPECT_EQ(Column(3), "a|x1|x2|y1|y2|z");
  EXPECT_EQ(editor->BlockStart, -1);
  editor->BlockStart = editor->BlockEnd = 1;
  ui->Answer(mrCancel);
  EXPECT_FALSE(SortBodyRows(*editor, "F2", false));
  EXPECT_EQ(Column(3), "a|x1|x2|y1|y2|z");

  editor->ReadOnlyData = true;
  EXPECT_FALSE(SortBodyRows(*editor, "F2", false));
  EXPECT_EQ(Column(3), "a|x1|x2|y1|y2|z");

  // The last item of a block keeps its continuation rows at the table end.
  item->EmptyTable();
  AddRows({{"1", "a"}, {"2", "b"}, {"", "c"}, {"", "d"}});
  int start = 3, end = 3;
  WidenBlockToItems(*editor, start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 4);
}

TEST_F(BodySortTest, BodyOverTenThousandRowsKeepsRowsWithTheirItems) {
  // 5,250 items of two rows each, keyed in reverse order of their number.
  constexpr int kItems = 5250;
  Database& db = *FindDatabase(Folder());
  db.RunInTransaction([&] {
    for (int n = 1; n <= kItems; ++n) {
      char key[8];
      std::snprintf(key, sizeof key, "%05d", kItems - n);
      AddRows({{std::to_string(n), key, std::to_string(n)}, {"", "", std::to_string(n) + "b"}});
    }
  });
  ASSERT_EQ(item->RecordCount(), 2 * kItems);
  ASSERT_TRUE(SortBodyRows(*editor, "F2", true));
  ASSERT_EQ(item->RecordCount(), 2 * kItems);
  for (int k = 0; k < kItems; ++k) {
    const std::string n = std::to_string(kItems - k);
    ASSERT_EQ(At(2 * k + 1, 3), n) << "row " << 2 * k + 1;
    ASSERT_EQ(At(2 * k + 2, 3), n + "b") << "row " << 2 * k + 2;
  }
}

}  // namespace
}  // namespace vyr
