#include "editors/bodytools/CondensedList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <tuple>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class CondensedListTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkDataPath = Folder() + "Data/";
    // The folder must exist before the tables are created in it.
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    for (const char* name : {"Item", "Statis"}) {
      TableDef def;
      def.Name = name;
      for (int i = 1; i <= 60; ++i) def.Field("F" + std::to_string(i), FieldKind::String, 30);
      FindDatabase(Global.WorkDataPath)->CreateTable(def);
    }
    // Roles 20, 21, 24, 26, 27 and 32 name the same column in both lists. Role 25, the tariff in
    // F2, is set for IV only, and 22 and 23 for ST only. A test that expects another column in
    // Statis needs its role here.
    auto& roles = Global.Roles;
    roles.IV[0] = roles.IV[20] = "F1";
    roles.IV[25] = "F2";
    roles.IV[21] = "F4";
    roles.IV[24] = "F5";
    roles.IV[32] = "F6";
    roles.IV[27] = "F7";
    roles.IV[26] = "F11";
    roles.ST[20] = "F1";
    roles.ST[21] = "F4";
    roles.ST[24] = "F5";
    roles.ST[32] = "F6";
    roles.ST[27] = "F7";
    roles.ST[23] = "F8";
    roles.ST[22] = "F9";
    roles.ST[26] = "F11";
  }
  // An item row: item number, tariff, method (F10 import, F11 export), weight, amount.
  void Item(const std::string& no, const std::string& tariff, const std::string& method,
            const std::string& weight, const std::string& amount, const std::string& desc = {},
            const std::string& f20 = {}) {
    // The method goes into both F10 and F11, so the same item serves import and export runs. Rows
    // are appended, so the order of calls is the order of the items, and an empty number continues
    // the item above.
    Table item("Item", Global.WorkDataPath);
    item.Open();
    test::AppendRow(item, {{"F1", no},
                           {"F2", tariff},
                           {"F10", method},
                           {"F11", method},
                           {"F5", weight},
                           {"F6", amount},
                           {"F4", desc},
                           {"F12", "US"},
                           {"F20", f20}});
  }
  // Opens the table afresh on each call, so it shows what the latest build wrote, in table order.
  std::vector<std::vector<std::string>> Statis(std::initializer_list<const char*> columns) {
    Table statis("Statis", Global.WorkDataPath);
    statis.Open();
    std::vector<std::vector<std::string>> rows;
    for (statis.First(); !statis.Eof(); statis.Next()) {
      std::vector<std::string> row;
      for (const char* column : columns) row.push_back(statis.FieldByName(column).AsString());
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(CondensedListTest, ImportItemsMergeIntoASummaryCutAtBlanks) {
  Item("B", "", "", "", "", "HEADING");
  Item("1", "8501", "31", "1 KGS", "10", "ONE");
  Item("2", "8501", "31", "2 KGS", "20", "TWO");
  Item("", "", "", "", "", "TWO MORE");
  Item("3", "8501", "31", "3 KGS", "30");
  Item("4", "8501", "11", "9 KGS", "40", "FOUR");
  Item("5", "8501", "31", "4 KGS", "50");
  Item("7", "", "", "1", "", "no tariff");
  Item("8", "", "", "1", "");
  Item("9", "", "", "", "1");
  Item("11", "", "", "1", "");
  EXPECT_EQ(CondensedItemCount(), 11);
  CondenseOptions options;
  options.IEType = "I";
  options.KeepHeadings = true;
  ASSERT_TRUE(BuildCondensedList(options));
  ASSERT_EQ(ui->Texts().size(), 1u);
  // Items 7, 8, 9 and 11 have no tariff but do hold a weight or an amount, and one is enough to be
  // listed. They appear in the message and not in the result.
  EXPECT_NE(ui->Texts()[0].find("7-9,11"), std::string::npos) << ui->Texts()[0];
  const auto rows = Statis({"F1", "F4", "F9", "F5", "F6", "F8"});
  // Items 1, 2, 3 and 5 merge: weight 1+2+3+4=10 KGS, amount 10+20+30+50=110. The summary text
  // continues in rows without a number, broken only after blanks. Numbers are set right-aligned in
  // six places, so comparisons need the leading blanks.
  const std::vector<std::vector<std::string>> expected{
      {"B", "HEADING", "", "", "", ""},
      // Method 11 sorts first and may not merge.
      {"     1", "FOUR", "", "9 KGS", "40", ""},
      {"     2", "SUMMARY1, ", "1LOT", "10 KGS", "110", "110"},
      {"", "INCLUDING ", "", "", "", ""},
      {"", "ITEMS 1, 2, 3, ", "", "", "", ""},
      {"", "5", "", "", "", ""},
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(CondensedListTest, SingleItemsKeepTheirRowsAndSortModeTwoNumbersByItem) {
  Item("3", "8501", "11", "1", "10", "THREE");
  Item("", "", "", "", "", "THREE MORE");
  Item("4", "8400", "11", "1", "10", "FOUR");
  CondenseOptions options;
  options.IEType = "I";
  options.SortMode = 2;
  ASSERT_TRUE(BuildCondensedList(options));
  // Tariff 8400 sorts before 8501, so item 4 comes first, yet both rows keep their old item
  // numbers. The second text row of item 3 moves along with it.
  EXPECT_EQ(Statis({"F1", "F4"}), (std::vector<std::vector<std::string>>{
                                      {"     4", "FOUR"}, {"     3", "THREE"}, {"", "THREE MORE"}}));
}

TEST_F(CondensedListTest, ExportMethodFiveMergesOnlyWhenAllowed) {
  Item("1", "8501", "05", "1", "10", "A");
  Item("2", "8501", "05", "1", "10", "B");
  CondenseOptions options;
  options.IEType = "E";
  ASSERT_TRUE(BuildCondensedList(options));
  // Single export items are noted when another item follows them.
  EXPECT_EQ(Statis({"F4"}), (std::vector<std::vector<std::string>>{{"A ITEM 1"}, {"B"}}));
  options.Stat05Allowed = true;
  options.FI62Parameter = 1;
  ASSERT_TRUE(BuildCondensedList(options));
  // Three rows and not five: a new build replaces the rows of the previous one.
  EXPECT_EQ(Statis({"F4"}).size(), 3u) << "the summary and the rest of its text";
  EXPECT_EQ(Statis({"F4"})[0][0], "SUMMARY1, ");
}

TEST_F(CondensedListTest, NarrowerColumnsTakeTheTextFitted) {
  // Statis with a description column of ten characters.
  auto work = FindDatabase(Global.WorkDataPath);
  // The table made by SetUp has to go first, as its description column is 30 wide.
  work->DeleteTable("Statis");
  TableDef def;
  def.Name = "Statis";
  for (int i = 1; i <= 60; ++i) def.Field("F" + std::to_string(i), FieldKind::String, i == 4 ? 10 : 30);
  work->CreateTable(def);
  Item("1", "8501", "11", "1", "10", std::string(20, ' ') + "PADDED");
  Item("2", "8501", "11", "1", "10", "A B C D E F G H I J K");
  Item("3", "8502", "11", "1", "10", "1,234,567,890,123");
  CondenseOptions options;
  options.IEType = "E";
  ASSERT_TRUE(BuildCondensedList(options));
  const auto rows = Statis({"F4"});
  ASSERT_GE(rows.size(), 4u);
  // The text is 26 characters long, but without its 20 front blanks it needs only 6 of the 10.
  EXPECT_EQ(rows[0][0], "PADDED") << "the wider column's front blanks dropped";
  // PADDED ITEM 1 would take 13 characters.
  EXPECT_EQ(rows[1][0], "ITEM 1") << "a note that does not fit stands in a row of its own";
  // Removing the blanks leaves 11 letters, still one too many, so K is cut off.
  EXPECT_EQ(rows[2][0], "ABCDEFGHIJ") << "blanks go first, then the column cuts";
  options.IEType = "I";
  ASSERT_TRUE(BuildCondensedList(options));
  // Import writes no item notes, so the third item is now at index 2. Its 17 characters shrink to
  // 13 digits without the commas, and the first 10 remain.
  EXPECT_EQ(Statis({"F4"})[2][0], "1234567890") << "commas go when no blank is left";
}

TEST_F(CondensedListTest, TheYBOptionKeepsYBRowsApart) {
  Item("1", "8501", "01", "1", "10", "A", "YB");
  Item("2", "8501", "01", "1", "10", "B", "YB");
  CondenseOptions options;
  options.IEType = "E";
  options.YBAlone = true;
  ASSERT_TRUE(BuildCondensedList(options));
  // Tariff and method are equal, so only the YB mark in F20 together with YBAlone holds the two
  // items apart.
  EXPECT_EQ(Statis({"F4"}), (std::vector<std::vector<std::string>>{{"A ITEM 1"}, {"B"}}));
}

TEST_F(CondensedListTest, AStatisThatCannotBeWrittenIsReportedAndNothingBuilt) {
  Item("1", "8501", "31", "1", "10");
  FindDatabase(Global.WorkDataPath)->DeleteTable("Statis");
  CondenseOptions options;
  options.IEType = "I";
  EXPECT_FALSE(BuildCondensedList(options));
  EXPECT_EQ(ui->Texts().size(), 1u);
}

TEST_F(CondensedListTest, F803IsSummedAndWarnedOnlyWhenBothTablesHaveIt) {
  // Builds both tables anew, since those of SetUp lack F803. Item always gets the column, Statis
  // only on request, and the three items are entered again because deleting the table removed
  // them.
  auto remake = [](bool statisF803) {
    std::shared_ptr<Database> db = FindDatabase(Global.WorkDataPath);
    for (const char* name : {"Item", "Statis"}) {
      db->DeleteTable(name);
      TableDef def;
      def.Name = name;
      for (int i = 1; i <= 60; ++i) def.Field("F" + std::to_string(i), FieldKind::String, 30);
      if (statisF803 || std::string(name) == "Item") def.Field("F803", FieldKind::String, 30);
      db->CreateTable(def);
    }
    Table item("Item", Global.WorkDataPath);
    item.Open();
    // Only the first entry names std::tuple: the list's element type is deduced from it, and the
    // other braces convert to that type.
    for (const auto& [no, tariff, value] : {std::tuple{"1", "8501", "2"}, {"2", "8501", "3"}, {"3", "", "4"}})
      test::AppendRow(item, {{"F1", no}, {"F2", tariff}, {"F10", "31"}, {"F12", "US"}, {"F803", value}});
  };
  CondenseOptions options;
  options.IEType = "I";
  remake(true);
  EXPECT_TRUE(BuildCondensedList(options));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "以下的項次沒有輸入稅則：\r\n3");
  // Items 1 and 2 merge to 2+3=5.
  EXPECT_EQ(Statis({"F803"})[0][0], "5");
  remake(false);
  EXPECT_TRUE(BuildCondensedList(options));
  // The count is still the one message of the first run. F803 is the only value item 3 has, so
  // once that column is left out the missing tariff no longer matters.
  EXPECT_EQ(ui->Texts().size(), 1u) << "without F803 in Statis item 3 holds no value";
}

TEST_F(CondensedListTest, ValuesAreFormattedForTheirColumn) {
  auto column = [](const char* attribute, int length) {
    CondensedColumn def;
    def.Attribute = attribute;
    def.Length = length;
    return def;
  };
  // Same column with its unit on the left, which leaves the whole width on the right to the
  // number.
  auto leftUnit = [&column](const char* attribute, int length) {
    CondensedColumn def = column(attribute, length);
    def.UnitPosition = "L";
    return def;
  };
  struct Case {
    std::string Value;
    std::string Column;
    CondensedColumn Def;
    std::string Expected;
  };
  // R columns show two decimals, the unit and a closing blank: 12.50KGM takes 8 of 10 places, plus
  // that blank and one in front. 1234.50KGM fills all 10 and leaves no room for the blank, so nil
  // is shown. With the unit on the left, 12345.00 fills all 8 places and the minus has nowhere to
  // go. A zero value comes back unchanged. L only strips blanks, and C centers but never cuts.
  const Case cases[] = {
      {"12.5 KGM", "F5", column("R", 10), " 12.50KGM "},
      {"-3 PCS", "F5", column("R", 10), "- 3.00PCS "},
      // Fits the column but not beside its unit.
      {"1234.5 KGM", "F5", column("R", 10), "   nil    "},
      {"0 KGM", "F5", column("R", 10), "0 KGM"},
      // A sign with no blank left in front makes the overflow mark too.
      {"-12345", "F5", leftUnit("R", 8), " nil    "},
      {"12", "F5", column("A", 5), "   12"},
      {"T", "F1", column("T", 5), "T"},
      {"  ab", "F5", column("L", 6), "ab"},
      {"ab", "F5", column("C", 6), "  ab  "},
      {"abcdefgh", "F5", column("C", 6), "abcdefgh"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatCondensedValue(c.Value, c.Column, c.Def), c.Expected) << c.Value;
}

TEST_F(CondensedListTest, ItemNumberRuns) {
  EXPECT_EQ(ItemNumberRuns({1, 2, 3, 7}), "1-3,7");
  EXPECT_EQ(ItemNumberRuns({4, 4, 5}), "4-5");
  // The numbers are not sorted first. A run breaks only where the next number jumps ahead by more
  // than one, as from 3 to 5. Repeated or smaller numbers stay in the run, which ends with the
  // last one read: 5, 2, 3 gives 5-3.
  EXPECT_EQ(ItemNumberRuns({3, 5, 2, 3}), "3,5-3");
  EXPECT_EQ(ItemNumberRuns({}), "");
}

}  // namespace
}  // namespace vyr
