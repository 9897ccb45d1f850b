// Bulk replace of one field's values on both engines.
#include "dbadmin/FieldReplace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

// Runs bulk replacement against a small Goods table, once for each engine named at the end of the
// file. SetUp gives every test the same six rows, the test calls ReplaceFieldValues, and the
// outcome is read back through a Table opened after the call. Rows 1, 2 and 4 exist to be
// replaced, row 3 has no name, row 5 holds quotes and row 6 must stay as it is.
class FieldReplaceTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // rest would still run for a skipped engine.
    if (IsSkipped()) return;
    TableDef def;
    def.Name = "Goods";
    def.Field("Code", FieldKind::String, 5, true)
        .Field("Name", FieldKind::String, 20)
        .Field("Day", FieldKind::Date)
        .Field("Qty", FieldKind::Integer)
        .PrimaryKey("Code");
    db->CreateTable(def);
    Table goods("Goods");
    goods.Open();
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"1", "A"}, {"2", "B"}, {"3", ""}, {"4", "X"}, {"5", "He said \"hi\""}, {"6", "Keep"}};
    for (const auto& [code, name] : rows) {
      goods.Append();
      goods.FieldByName("Code").SetAsString(code);
      goods.FieldByName("Name").SetAsString(name);
      // Row 1 alone gets 5 March and the others 6 March, so the date test can see one row change
      // and its neighbour stay.
      goods.FieldByName("Day").SetAsDateTime(EncodeDate(2024, 3, code == "1" ? 5 : 6));
      goods.Post();
    }
  }
  std::string Names() {
    Table goods("Goods");
    goods.Open();
    std::string text;
    for (goods.First(); !goods.Eof(); goods.Next())
      text += (goods.FieldByName("Name").IsNull() ? "(null)" : goods.FieldByName("Name").AsString()) + ",";
    return text;
  }
};

TEST_P(FieldReplaceTest, PairsRunInOrderWithBoundValues) {
  // Each pair sees what the earlier ones left: row 1 goes from A to B, then to C together with row
  // 2, as trailing blanks do not count in the match. The pair of two empty texts changes nothing,
  // and an empty new value leaves Null.
  const ReplaceResult result = ReplaceFieldValues(
      "", "Goods.DB", "name",
      {{"A", "B"}, {"", ""}, {"B  ", "C"}, {"", "Empty"}, {"X", ""}, {"He said \"hi\"", "it's `odd`"}});
  ASSERT_TRUE(result.Ok) << result.Error;
  EXPECT_EQ(Names(), "C,C,Empty,(null),it's `odd`,Keep,");
  // Changes are counted, not distinct rows: row 1 counts twice, so five rows give 6.
  EXPECT_EQ(result.RowsChanged, 1 + 2 + 1 + 1 + 1);
}

TEST_P(FieldReplaceTest, DatesAreComparedAsDatesWhateverTheirForm) {
  // The old value is in the Republic calendar, 113 + 1911 = 2024, and so matches the 5 March
  // stored in row 1.
  ASSERT_TRUE(ReplaceFieldValues("", "Goods", "Day", {{"113/03/05", "2024/04/01"}}).Ok);
  Table goods("Goods");
  goods.Open();
  ASSERT_TRUE(goods.Locate("Code", {Variant(std::string("1"))}));
  EXPECT_EQ(goods.FieldByName("Day").AsDateTime(), EncodeDate(2024, 4, 1));
  goods.Next();
  EXPECT_EQ(goods.FieldByName("Day").AsDateTime(), EncodeDate(2024, 3, 6));
}

TEST_P(FieldReplaceTest, AFailingPairUndoesTheWholeRun) {
  // The first pair works alone, but the second would give two rows the key 2, which the primary
  // key refuses.
  const ReplaceResult result = ReplaceFieldValues("", "Goods", "Code", {{"6", "9"}, {"1", "2"}});
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Error.empty());
  Table goods("Goods");
  goods.Open();
  EXPECT_TRUE(goods.Locate("Code", {Variant(std::string("6"))})) << "the first pair is rolled back";
  EXPECT_FALSE(ReplaceFieldValues("", "Goods", "Missing", {{"a", "b"}}).Ok);
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldReplaceTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
