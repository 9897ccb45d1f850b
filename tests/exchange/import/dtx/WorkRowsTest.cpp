/*
 * Checks the steps that tidy imported rows in a body table, where a row with a number in F1 starts
 * an item and the rows below it with an empty F1 continue it. The fixture opens one such table,
 * Fill adds rows, and Rows reads them back for comparison. Header entries and the completion of
 * tariff codes are tested on tables of their own, the latter on two database engines.
 */
#include "exchange/import/dtx/WorkRows.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/text/CodeTexts.h"
#include "common/text/TextCleanup.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// A body table F1 (the item number) and F2 ... of the given widths, with the
// trailing column every body table ends with.
void CreateBodyTable(const std::string& folder, const std::vector<int>& widths) {
  TableDef def;
  def.Name = "Item";
  def.Field("F1", FieldKind::String, 5);
  // The widths begin at F2: {10} gives F1, F2 with 10 characters, and F999.
  for (std::size_t i = 0; i < widths.size(); ++i)
    def.Field("F" + std::to_string(i + 2), FieldKind::String, widths[i]);
  def.Field("F999", FieldKind::String, 5);
  FindDatabase(folder)->CreateTable(def);
}

class WorkRowsTest : public test::MainDatabaseTest {
 protected:
  // Values go in by column position, and a row shorter than the table leaves its remaining fields
  // unset. Open must have run before.
  void Fill(const std::vector<std::vector<std::string>>& rows) {
    for (const auto& row : rows) {
      table.Append();
      for (std::size_t i = 0; i < row.size(); ++i) table.Fields(static_cast<int>(i)).SetAsString(row[i]);
      table.Post();
    }
  }
  // The loop leaves the table past its last row, so a test has to position it again before it
  // edits.
  std::vector<std::vector<std::string>> Rows(int columns) {
    std::vector<std::vector<std::string>> rows;
    for (table.First(); !table.Eof(); table.Next()) {
      rows.emplace_back();
      for (int i = 0; i < columns; ++i) rows.back().push_back(table.Fields(i).AsString());
    }
    return rows;
  }
  void Open(const std::vector<int>& widths) {
    CreateBodyTable(Folder(), widths);
    table.SetTableName("Item");
    table.SetDatabaseName(Folder());
    table.Open();
  }
  using Grid = std::vector<std::vector<std::string>>;
  Table table;
};

TEST_F(WorkRowsTest, HeaderFieldsReplaceAppendAndRefuseNumbersBelowOne) {
  TableDef def;
  def.Name = "Entry";
  def.Field("EntryNo", FieldKind::Integer).Field("Data", FieldKind::Memo).PrimaryKey("EntryNo");
  FindDatabase(Folder())->CreateTable(def);
  Table entry("Entry", Folder());
  entry.Open();
  auto data = [&](int no) {
    return entry.Locate("EntryNo", {no}) ? entry.FieldByName("Data").AsString() : std::string("<none>");
  };
  // The trailing blank line is dropped and each kept line ends in CR LF. The last argument chooses
  // between replacing the entry and adding to it.
  EXPECT_TRUE(SetEntryFieldLines(entry, 20, {"a", "b", "  "}, true));
  EXPECT_EQ(data(20), "a\r\nb\r\n");
  EXPECT_TRUE(SetEntryFieldText(entry, 20, "c", false));
  EXPECT_EQ(data(20), "a\r\nb\r\nc\r\n");
  EXPECT_TRUE(SetEntryFieldText(entry, 20, "d", true));
  EXPECT_EQ(data(20), "d\r\n");
  // Numbers below 1 are refused before anything is written, so no record 0 or -1 may exist
  // afterwards.
  EXPECT_FALSE(SetEntryFieldLines(entry, 0, {"x"}, true));
  EXPECT_FALSE(SetEntryFieldLines(entry, -1, {"x"}, true));
  EXPECT_EQ(data(0), "<none>");
  EXPECT_EQ(data(-1), "<none>");
  Global.Roles.EY[39] = 39;
  EXPECT_TRUE(SetEntryFieldText(entry, 39, "AA  BB12345678", true));
  EXPECT_EQ(data(39), SpacedDeclNoText("AA  BB12345678") + "\r\n");
}

TEST_F(WorkRowsTest, MoveFieldToItemRowFindsTheNumberedRowAbove) {
  Open({10});
  Fill({{"1", "a"}, {"", "b"}, {"", "moved"}});
  table.SetRecNo(3);
  // The search goes up from row 3, passes row 2 because its F1 is empty, and overwrites the value
  // in row 1. The table returns to row 3 with the emptied field still in Edit, so the caller has
  // to post it.
  MoveFieldToItemRow(table, "F1", "F2");
  EXPECT_EQ(table.State(), DataSetState::Edit);
  EXPECT_EQ(table.RecNo(), 3);
  table.Post();
  EXPECT_EQ(Rows(2), (Grid{{"1", "moved"}, {"", "b"}, {"", ""}}));
  // Without a numbered row above the value is lost.
  table.First();
  table.Edit();
  // With x instead of a number, row 1 no longer starts an item, and the value of row 2 finds no
  // target.
  table.FieldByName("F1").SetAsString("x");
  table.Post();
  table.SetRecNo(2);
  MoveFieldToItemRow(table, "F1", "F2");
  table.Post();
  EXPECT_EQ(Rows(2), (Grid{{"x", "moved"}, {"", ""}, {"", ""}}));
}

TEST_F(WorkRowsTest, AlignItemRowsToTopMovesColumnsUpAndDropsEmptiedRows) {
  Open({10, 10, 10});
  Fill({{"9", "old"}, {"1", "", "", "c"}, {"", "a", "", ""}, {"", "a2", "b", ""}, {"2", "next"}});
  // The item begins at record 2. In each column the filled values close up to the top: a and a2
  // move to its first two rows, b to the first, and c is already there. Its third row is then
  // empty and is deleted, while the items around it stay as they are.
  AlignItemRowsToTop(table, 2, false);
  EXPECT_EQ(Rows(4),
            (Grid{{"9", "old", "", ""}, {"1", "a", "b", "c"}, {"", "a2", "", ""}, {"2", "next", "", ""}}));
  // With the last row included the item runs to the end of the table.
  AlignItemRowsToTop(table, 4, true);
  EXPECT_EQ(Rows(2).size(), 4u);
}

TEST_F(WorkRowsTest, MarkedRowsStartGroupsAndReflowStaysInsideItsGroup) {
  Open({8});
  Fill({{"1", "AAA BBB"}, {"", "CCC"}, {"", "NOTE: x"}, {"2", "DD||EE"}, {"", "FF||GG"}, {"3", "HH"}});
  const std::vector<std::string> prefixes = ParsePrefixList(" \"NOTE:\" , \"a,b\"");
  // A comma inside the quotes belongs to the prefix, and blanks around the quotes are dropped.
  EXPECT_EQ(prefixes, (std::vector<std::string>{"NOTE:", "a,b"}));
  MarkRowsByPrefix(table, "F2", prefixes);
  // The marker x in F1 makes the NOTE row the start of its own group. The merge that follows
  // removes it again, as the empty F1 in its result shows.
  EXPECT_EQ(Rows(1)[2][0], "x");
  MergeContinuationRows(table, 1, "F2", prefixes);
  // Item 2 wraps to three lines ("||" breaks a line) over its two rows: the
  // third goes into a row inserted in the item, never into item 3.
  EXPECT_EQ(Rows(2), (Grid{{"1", "AAA BBB"},
                           {"", "CCC"},
                           {"", "NOTE: x"},
                           {"2", "DD"},
                           {"", "EE FF"},
                           {"", "GG"},
                           {"3", "HH"}}));
}

TEST_F(WorkRowsTest, MergeModesKeepTheFirstAndLastRowsApart) {
  Open({12});
  Fill({{"1", "head"}, {"", "ab"}, {"", "cd"}, {"", "tail"}, {"2", "x"}, {"", "y"}, {"3", "solo"}});
  // Mode 3 joins only the rows between the first and the last of an item, so items with one or two
  // rows do not change. Mode 2 below keeps just the first row apart.
  MergeContinuationRows(table, 3, "F2", {});
  EXPECT_EQ(Rows(2),
            (Grid{{"1", "head"}, {"", "ab cd"}, {"", "tail"}, {"2", "x"}, {"", "y"}, {"3", "solo"}}));
  MergeContinuationRows(table, 2, "F2", {});
  EXPECT_EQ(Rows(2), (Grid{{"1", "head"}, {"", "ab cd tail"}, {"2", "x"}, {"", "y"}, {"3", "solo"}}));
  // This mode joins the first row too, as x and y show. Head stays alone only because it begins
  // with the given prefix.
  MergeContinuationRows(table, 99, "F2", {"he"});
  EXPECT_EQ(Rows(2), (Grid{{"1", "head"}, {"", "ab cd tail"}, {"2", "x y"}, {"3", "solo"}}));
}

class TariffCompletionTest : public test::DbEngineTest {};

TEST_P(TariffCompletionTest, CodesAreCompletedWithTheImportedTextBound) {
  TableDef def;
  def.Name = "CCCode";
  def.Field("CCCode", FieldKind::String, 11);
  db->CreateTable(def);
  Table codes("CCCode");
  codes.Open();
  for (const char* code : {"01012100101", "0101_100009"}) {
    codes.Append();
    codes.FieldByName("CCCode").SetAsString(code);
    codes.Post();
  }
  // Dots and dashes are removed first, which leaves the 10 digits 0101210010, and the stored
  // 11-digit code that begins with them is taken.
  EXPECT_EQ(CompleteCCCode("0101.21.00-10"), FormatCCCCode("01012100101"));
  // "_" and "%" from the source match only themselves.
  EXPECT_EQ(CompleteCCCode("0101%10000"), FormatCCCCode("0101%10000"));
  EXPECT_EQ(CompleteCCCode("0101_10000"), FormatCCCCode("0101_100009"));
  // Six digits are too few to be completed, although a stored code begins with them.
  EXPECT_EQ(CompleteCCCode("010121"), FormatCCCCode("010121"));
}

INSTANTIATE_TEST_SUITE_P(Engines, TariffCompletionTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
