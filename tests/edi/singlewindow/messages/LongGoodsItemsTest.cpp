/*
 * Checks SplitLongGoodsItems, which rewrites an item table in place. Items whose description is
 * too long become several items, cut between rows, and the item marks (F1) and sequence numbers
 * (F194) are counted anew. Each test appends rows, runs the split and compares the rows as short
 * texts.
 */
#include "edi/singlewindow/messages/LongGoodsItems.h"

#include <gtest/gtest.h>

#include "common/WorkTables.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class LongGoodsItemsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    TableDef def;
    def.Name = "eTradeOver";
    def.Field("F1", FieldKind::String, 5).Field("F4", FieldKind::String, 600);
    for (const char* name : {"F9", "F17", "F144", "F146", "F188", "F194", "F267"}) {
      def.Field(name, FieldKind::String, 20);
    }
    test::CreateWorkTable(Folder(), def);
    table.SetDatabaseName(Folder());
    table.Open();
  }
  // The HS code is built from the sequence number, so a code copied to another row shows which
  // item it came from.
  void Row(const std::string& mark, int descriptionLength, const std::string& sequence = {},
           const std::string& quantity = {}) {
    test::AppendRow(table, {{"F1", Variant(mark)},
                            {"F4", Variant(std::string(static_cast<std::size_t>(descriptionLength), 'G'))},
                            {"F194", Variant(sequence)},
                            {"F17", Variant(quantity)},
                            {"F9", Variant(sequence.empty() ? std::string() : "HS" + sequence)}});
  }
  // Each row as mark/sequence/quantity/HS code.
  std::vector<std::string> Result() {
    SplitLongGoodsItems(table);
    // The split must leave the cursor on the first row, because the loop below starts reading from
    // there.
    EXPECT_EQ(table.RecNo(), 1);
    std::vector<std::string> rows;
    for (; !table.Eof(); table.Next()) {
      rows.push_back(table.FieldByName("F1").AsString() + "/" + table.FieldByName("F194").AsString() + "/" +
                     table.FieldByName("F17").AsString() + "/" + table.FieldByName("F9").AsString());
    }
    return rows;
  }

  Table table{"eTradeOver"};
};

TEST_F(LongGoodsItemsTest, LongDescriptionsAreCutIntoItemsAtRowBoundaries) {
  Row("1", 300, "1", "10 KGS");
  Row("", 300);
  Row("", 300);
  Row("2", 600, "2", "5 PCS");
  Row("", 100);
  // Only the first part keeps the quantity; the others get 0 with the same unit and the same HS
  // code. The single row of 600 characters stays whole, since cuts fall only between rows.
  EXPECT_EQ(Result(), (std::vector<std::string>{"1/1/10 KGS/HS1", "2/2/0KGS/HS1", "3/3/0KGS/HS1",
                                                "4/4/5 PCS/HS2", "5/5/0PCS/HS2"}));
}

TEST_F(LongGoodsItemsTest, ShortItemsAreRenumberedAndUnsequencedItemsNeverCut) {
  Row("7", 100, "1", "1 SET");
  Row("", 100);
  // Two rows of 300 would be cut in a sequenced item. Without a sequence number the item stays
  // whole and only its mark changes, from 9 to 2.
  Row("9", 300, "", "2 SET");
  Row("", 300);
  Row("T", 10);
  Row("", 10);
  EXPECT_EQ(Result(), (std::vector<std::string>{"1/1/1 SET/HS1", "///", "2//2 SET/", "///", "T///", "///"}));
}

TEST_F(LongGoodsItemsTest, ABlankFirstRowTakesTheCountersOnce) {
  // A sequenced first row without a mark is treated as the start of item 1; the blank row after it
  // stays a continuation.
  Row("", 100, "1", "3 KGS");
  Row("", 50);
  Row("2", 100, "2", "4 KGS");
  EXPECT_EQ(Result(), (std::vector<std::string>{"1/1/3 KGS/HS1", "///", "2/2/4 KGS/HS2"}));
}

TEST_F(LongGoodsItemsTest, AHeadingStartsItsOwnItemWithTheComingItemsCodes) {
  Row("B", 100);
  Row("B", 100);
  Row("1", 100, "5", "6 PCS");
  // The two B rows become one item with quantity 0, taking unit and HS code from the item that
  // follows, which moves from sequence 5 to 2.
  EXPECT_EQ(Result(), (std::vector<std::string>{"1/1/0PCS/HS5", "///", "2/2/6 PCS/HS5"}));
}

}  // namespace
}  // namespace vyr
