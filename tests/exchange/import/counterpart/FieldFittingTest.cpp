/*
 * Checks how item values are refitted when source and target fields differ in width. The first
 * tests drive a body flow directly: fitting a value may leave pending text, which joins a later
 * value or is taken out as lines of its own. The later tests run the same steps through the item
 * copy, with a field map and item tables on disk, and compare the rows written.
 */
#include "exchange/import/counterpart/FieldFitting.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/counterpart/DataExchange.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using exchange::ExchangeBodyFlow;
using exchange::ExchangeMapEntry;

// One value to fit: the widths are in bytes, and the attribute picks the rule for blanks, commas
// and alignment.
struct FitCase {
  const char* Name;
  int Source, Target;
  const char* Attribute;
  const char* Value;
  const char* Stored;
  const char* Pending;  // the text left for the following rows
};

// Widening adds the difference of the two widths rather than filling the target: "12" under T from
// 5 to 8 gets three blanks and ends 5 bytes long, and C gets half the difference. A single leading
// minus stays in front of the added blanks. An R value too long even without blanks and commas
// stores "?" and keeps its text, commas included, broken at the target width: "123,45 6.78".
TEST(FieldFittingTest, ValuesFitTheTargetWidth) {
  const FitCase cases[] = {
      {"dashes cut", 10, 4, "X", "----------", "----", ""},
      {"v line cut", 10, 4, "X", "vvvvvvvvvv", "vvvv", ""},
      {"dashes widened", 4, 8, "X", "----", "--------", ""},
      {"v line widened", 4, 8, "X", "vvvv", "vvvvvvvv", ""},
      {"R loses blanks", 10, 7, "R", "   1234.50", "1234.50", ""},
      {"R loses commas", 10, 7, "R", "  1,234.50", "1234.50", ""},
      {"R commas then padded", 10, 8, "R", " 1,234.50", " 1234.50", ""},
      {"R still too long", 12, 6, "R", "  123,456.78", "?", "123,45 6.78"},
      {"A loses blanks only", 8, 5, "A", "  12 PCS", "12PCS", ""},
      {"text wraps", 20, 10, "X", "RED APPLE AND GREEN PEAR", "RED APPLE", "AND GREEN PEAR"},
      {"R sign kept first", 8, 11, "R", "-  12.00", "-     12.00", ""},
      {"R double sign not kept", 8, 11, "R", "--12.00", "   --12.00", ""},
      {"T right aligned", 5, 8, "T", "12", "   12", ""},
      {"C centred", 4, 8, "C", "AB", "  AB", ""},
      {"X unchanged when wider", 4, 8, "X", "AB", "AB", ""},
      {"empty stays empty", 4, 8, "T", "", "", ""},
      {"same width unchanged", 6, 6, "R", "  1.00", "  1.00", ""},
  };
  for (const FitCase& c : cases) {
    ExchangeMapEntry entry;
    entry.SourceWidth = c.Source;
    entry.TargetWidth = c.Target;
    entry.Attribute = c.Attribute;
    // A new flow for each case keeps the pending text of one from joining the next.
    ExchangeBodyFlow flow({entry});
    EXPECT_EQ(flow.Fit(0, c.Value, 3), c.Stored) << c.Name;
    EXPECT_EQ(flow.Entries()[0].Pending, c.Pending) << c.Name;
    // Only "R still too long" and "text wraps" leave something pending.
    EXPECT_EQ(flow.OverflowPending(), std::string(c.Pending) != "" || std::string(c.Stored).starts_with("?"))
        << c.Name;
  }
}

// The four bytes of "TAIL" use up four of the six blanks before "MORE", which leaves two. With one
// blank or none in front, a single blank still parts the two texts.
TEST(FieldFittingTest, PendingTextJoinsTheNextValue) {
  struct Case {
    const char* Value;
    const char* Stored;
  } cases[] = {
      {"", "TAIL"},
      {"      MORE", "TAIL  MORE"},  // the pending text takes the leading blanks
      {" MORE", "TAIL MORE"},
      {"MORE", "TAIL MORE"},
  };
  for (const Case& c : cases) {
    ExchangeMapEntry entry;
    entry.SourceWidth = 20;
    entry.TargetWidth = 12;
    entry.Attribute = "X";
    entry.Pending = "TAIL";
    // The text was left by row 0 and the value below is fitted for row 1, so it counts as carried
    // over.
    entry.PendingRow = 0;
    ExchangeBodyFlow flow({entry});
    EXPECT_EQ(flow.Fit(0, c.Value, 1), c.Stored) << c.Value;
  }
}

// The order of the calls matters, since ShouldFlush remembers the item it was given before: the
// same "B" flushes after "2" but not after another "B".
TEST(FieldFittingTest, FlushWaitsForTheNextItem) {
  ExchangeMapEntry entry;
  entry.SourceWidth = 20;
  entry.TargetWidth = 10;
  ExchangeBodyFlow flow({entry});
  EXPECT_FALSE(flow.ShouldFlush("1", false));  // nothing pending
  flow.Fit(0, "RED APPLE AND GREEN PEAR", 0);
  EXPECT_FALSE(flow.ShouldFlush("", false)) << "a continuation row keeps the text";
  EXPECT_TRUE(flow.ShouldFlush("2", false));
  // Taking the text breaks it to the target width of 10, "AND GREEN" and "PEAR", and leaves the
  // flow with nothing pending.
  const auto pending = flow.TakePending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].Lines, (std::vector<std::string>{"AND GREEN", "PEAR"}));
  EXPECT_FALSE(flow.OverflowPending());
  flow.Fit(0, "RED APPLE AND GREEN PEAR", 0);
  EXPECT_TRUE(flow.ShouldFlush("B", false)) << "a B row after an item";
  flow.TakePending();
  flow.Fit(0, "RED APPLE AND GREEN PEAR", 0);
  EXPECT_FALSE(flow.ShouldFlush("B", false)) << "a B row after a B row";
  // With the second argument true, even a blank item number flushes.
  EXPECT_TRUE(flow.ShouldFlush("", true));
}

// The item copy over real work tables: the source item field is 30 bytes,
// the target 10; the description flows into the item's continuation row and
// what is left when the next item starts goes into rows after it.
class BodyCopyTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    folders.Master = Folder() + "main/";
    folders.Source = Folder() + "source/";
    folders.Target = Folder() + "data/";
    for (const std::string& folder : {folders.Master, folders.Source, folders.Target})
      std::filesystem::create_directories(ToFsPath(folder));
    CreateBodyTable(folders.Source, "Item", "I", {{5}, {30}, {8}});
    CreateBodyTable(folders.Target, "Item", "I", {{5}, {10}, {11}});
    auto db = FindDatabase(folders.Master);
    // The map holds no widths, so the copy has to get those from the item tables themselves.
    TableDef cb22;
    cb22.Name = "CB22";
    cb22.Field("Type", FieldKind::String, 1)
        .Field("FieldNo", FieldKind::SmallInt)
        .Field("Attribute", FieldKind::String, 1)
        .Field("SourceNo", FieldKind::SmallInt);
    db->CreateTable(cb22);
    Table map("CB22", folders.Master);
    map.Open();
    // Each tuple is the target field, its attribute and the source field it is filled from.
    for (auto [no, attribute, from] : {std::tuple{1, "T", 1}, {2, "X", 2}, {3, "R", 3}}) {
      map.Append();
      map.FieldByName("Type").SetAsString("I");
      map.FieldByName("FieldNo").SetAsInteger(no);
      map.FieldByName("Attribute").SetAsString(attribute);
      map.FieldByName("SourceNo").SetAsInteger(from);
      map.Post();
    }
  }
  // Values go in from the first column on, so a blank first value makes a continuation row.
  void Row(const std::vector<std::string>& values) {
    Table item("Item", folders.Source);
    item.Open();
    item.Append();
    for (std::size_t i = 0; i < values.size(); ++i) item.Fields(static_cast<int>(i)).SetAsString(values[i]);
    item.Post();
  }
  exchange::ExchangeFolders folders;
};

// Row 1 stores "RED APPLE" and leaves "AND GREEN PEAR". The continuation row adds "BOXED", stores
// "AND GREEN" and leaves "PEAR BOXED", exactly 10 bytes, which becomes one new row when item 2
// starts.
TEST_F(BodyCopyTest, OverflowFlowsAcrossContinuationRowsAndItems) {
  Row({"    1", "RED APPLE AND GREEN PEAR", "-  12.00"});
  Row({"", "BOXED", ""});
  Row({"    2", "PLUM", "    3.00"});
  // The count is of the three source rows, though four rows end up in the target.
  EXPECT_EQ(exchange::CopyExchangeBody(folders, 'I', true), 3);
  EXPECT_EQ(FirstColumns(folders.Target, "Item"),
            (std::vector<std::string>{"    1|RED APPLE|-     12.00", "|AND GREEN|", "|PEAR BOXED|",
                                      "    2|PLUM|       3.00"}))
      << "the continuation row joins its own text; the rest goes into a new row before the next item";
}

// "THREE FOUR" fills the 10 bytes and needs one row, while "SEVEN EIGHT" has 11 and needs two. No
// item follows the second one, so its rest is written only because the end of the table flushes
// too.
TEST_F(BodyCopyTest, TextLeftAtTheEndGoesIntoNewRows) {
  Row({"    1", "ONE TWO THREE FOUR", ""});
  Row({"    2", "FIVE SIX SEVEN EIGHT", ""});
  exchange::CopyExchangeBody(folders, 'I', true);
  EXPECT_EQ(
      FirstColumns(folders.Target, "Item"),
      (std::vector<std::string>{"    1|ONE TWO|", "|THREE FOUR|", "    2|FIVE SIX|", "|SEVEN|", "|EIGHT|"}));
}

}  // namespace
}  // namespace vyr::test
