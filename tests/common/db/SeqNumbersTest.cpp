/*
 * Checks the SEQ values given to rows that are to be inserted at the cursor, and the renumbering
 * in tens when the gap there is too small. Each test runs once for each engine, with the shared
 * database mode or the local one set to match. The tests compare the numbers afterwards and also
 * check that the cursor, its filter and its events are as before.
 */
#include "common/db/SeqNumbers.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class SeqNumbersTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base class ends only that method, so this one has to stop by itself before it
    // uses the database.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    // SEQ is part of the key, as in the export-format tables.
    TableDef def;
    def.Name = "ExpFmt";
    def.Field("Code", FieldKind::String, 8, true)
        .Field("SEQ", FieldKind::Integer, 0, true)
        .Field("Name", FieldKind::String, 10)
        .PrimaryKey("Code;SEQ");
    db->CreateTable(def);
  }
  void Fill(const std::string& code, const std::vector<int>& seqs) {
    Table table("ExpFmt");
    table.Open();
    for (int seq : seqs) {
      table.Append();
      table.FieldByName("Code").SetAsString(code);
      table.FieldByName("SEQ").SetAsInteger(seq);
      table.FieldByName("Name").SetAsString(code + std::to_string(seq));
      table.Post();
    }
  }
  // Walks the whole table and then returns to the row it started from, so a test can still check
  // where the cursor stood.
  static std::vector<int> Seqs(DataSet& table) {
    std::vector<int> seqs;
    const int recNo = table.RecNo();
    for (table.First(); !table.Eof(); table.Next())
      seqs.push_back(static_cast<int>(table.FieldByName("SEQ").AsInteger()));
    table.SetRecNo(recNo);
    return seqs;
  }
};

TEST_P(SeqNumbersTest, InsertValuesAndRenumbering) {
  Fill("A", {10, 20, 25, 30});
  Table table("ExpFmt");
  table.Open();
  int scrolls = 0;
  table.Events.AfterScroll = [&](DataSet&) { ++scrolls; };
  table.SetRecNo(3);
  // Moving to the third row may count as a scroll itself, so the counter starts again before the
  // call under test.
  scrolls = 0;
  // Between 20 and 25 the gap is too small, so the rows become 10, 20, 30, 40 and the new row gets
  // 25. As SEQ is part of the key, 25 cannot become 30 while the old 30 still has that number.
  EXPECT_EQ(GetInsertSeqHere(table), 25);
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(Seqs(table), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(table.FieldByName("Name").AsString(), "A25");  // still on its row
  EXPECT_GT(scrolls, 0);                                   // the events are back

  table.Last();
  // On the last row the new number follows it: 40 + 10 gives 50. On the first row it lies halfway
  // below 10.
  EXPECT_EQ(GetInsertSeqAt(table, {}), 50);
  table.First();
  EXPECT_EQ(GetInsertSeqHere(table), 5);
}

TEST_P(SeqNumbersTest, WithinAGroupInBothModes) {
  Fill("A", {10, 20});
  Fill("B", {10, 15, 20});
  Table table("ExpFmt");
  table.Open();
  ASSERT_TRUE(table.Locate("Code;SEQ", {Variant("B"), Variant(15)}));
  FilterParams params{{"Code", Variant("B")}};
  // Only group B is renumbered, from 10, 15, 20 to 10, 20, 30, which leaves 15 free before the
  // current row. The filter set for this is removed again, so all five rows are visible.
  EXPECT_EQ(GetInsertSeqAtKey(table, "Code = :Code", "Code;SEQ", {Variant("B"), Variant(15)}, params), 15);
  EXPECT_FALSE(table.Filtered());
  EXPECT_EQ(table.RecordCount(), 5);
  EXPECT_EQ(table.FieldByName("Name").AsString(), "B15");  // the same row, now SEQ 20
  EXPECT_EQ(table.FieldByName("SEQ").AsInteger(), 20);
  EXPECT_EQ(Seqs(table), (std::vector<int>{10, 20, 10, 20, 30}));

  // An empty filter text leaves the cursor's own filter.
  table.SetFilter("Code = 'A'");
  table.SetFiltered(true);
  table.Last();
  EXPECT_EQ(GetInsertSeqAtKey(table, "", "Code;SEQ", {Variant("A"), Variant(20)}), 30);
  EXPECT_EQ(table.Filter(), "Code = 'A'");
  EXPECT_EQ(table.RecordCount(), 2);
}

TEST_P(SeqNumbersTest, EmptyTablesAndFetchingAll) {
  Table table("ExpFmt");
  table.Open();
  EXPECT_EQ(GetInsertSeqHere(table), 10);
  Fill("A", {10, 20, 30});
  Table closed("ExpFmt");
  FetchAllRecords(closed);  // nothing to do on a closed cursor
  EXPECT_FALSE(closed.Active());
  // The rows were added through another table object, so this cursor has to be refreshed to see
  // them.
  table.Refresh();
  table.Last();
  FetchAllRecords(table);
  EXPECT_EQ(table.RecNo(), Shared() ? 1 : 3);  // the local mode leaves the cursor alone
}

INSTANTIATE_TEST_SUITE_P(Engines, SeqNumbersTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
