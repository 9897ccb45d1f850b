// The transfer maps between bodies: the receiving-field lists, how numbers
// show and are typed, and the default map of like numbers.
#include <gtest/gtest.h>

#include "design/MasterFormFixture.h"
#include "design/TransferPickLists.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class TransferPickListsTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    for (int fieldNo : {5, 12, 40})
      AddRow("CB22", {{"Type", "I"}, {"FieldNo", fieldNo}, {"FieldName", "I" + std::to_string(fieldNo)}});
    for (int fieldNo : {7, 12, 105})
      AddRow("CB22", {{"Type", "X"}, {"FieldNo", fieldNo}, {"FieldName", "X" + std::to_string(fieldNo)}});
  }
};

TEST_F(TransferPickListsTest, TheListNamesEachFieldByItsRightAlignedNumber) {
  // Numbers are padded to three places and followed by a blank, so 7 becomes "  7 X7". The line
  // for 0 comes first and stands for no transfer.
  const std::vector<std::string> list = TransferPickList(Work(), "X");
  EXPECT_EQ(list, (std::vector<std::string>{"  0 不傳"_b5, "  7 X7", " 12 X12", "105 X105"}));
  EXPECT_EQ(TransferPickText(list, 7), "  7 X7");
  EXPECT_EQ(TransferPickText(list, 105), "105 X105");
  // No value, 0 and the unlisted 8 all show as empty text, although the list does have a line for
  // 0.
  for (std::optional<long long> blank : {std::optional<long long>(), std::optional<long long>(0), {8}})
    EXPECT_EQ(TransferPickText(list, blank), "");
}

// Up to four characters are read as a whole number, so "1234" gives 1234. Longer text counts as a
// list line and only its first three characters are read: "12345" gives 123 and "  5 X5" gives 5.
// Zero and text without a number give no value.
TEST(TransferNumberOfText, ShortTextsAreReadWholeAndListLinesByTheirNumber) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"15", 15},       {" 15 ", 15}, {"  5 X5", 5}, {"105 X105", 105}, {"1234", 1234},
      {"  0 不傳", {}}, {"0", {}},    {"", {}},      {"ab", {}},        {"12345", 123},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(TransferNumberOfText(Utf8ToBig5(text)), number) << text;
}

TEST(TransferBodies, ASourceEqualToTheDestinationMovesTheDestination) {
  using B = TransferBody;
  // A body cannot be its own destination: Item moves on to ETrade, the other two go to Item. A
  // pair that already differs is kept, as the last case shows.
  EXPECT_EQ(DestinationForSource(B::Item, B::Item), B::ETrade);
  EXPECT_EQ(DestinationForSource(B::ETrade, B::ETrade), B::Item);
  EXPECT_EQ(DestinationForSource(B::Body, B::Body), B::Item);
  EXPECT_EQ(DestinationForSource(B::Body, B::ETrade), B::ETrade);
  EXPECT_EQ(TransferColumnsOf(B::Item).Third, "");
  EXPECT_EQ(TransferColumnsOf(B::Body).First, "ToT1stNo");
}

TEST_F(TransferPickListsTest, DefaultsSendEachFieldToItsOwnNumberWhereTheDestinationHasIt) {
  // A field of a third type, which must not enter the count of item fields below.
  AddRow("CB22", {{"Type", "T"}, {"FieldNo", 1}, {"FieldName", "T1"}});
  {
    Table fields("CB22", Work());
    fields.Open();
    ASSERT_TRUE(fields.Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{5})}));
    fields.Edit();
    // Old values to start from: 7 in the first target must be replaced, 9 in the second must
    // survive.
    fields.FieldByName("ToX1stNo").SetAsInteger(7);
    fields.FieldByName("ToX2ndNo").SetAsInteger(9);
    fields.Post();
  }
  // All three item fields are counted, not just field 12, the only one that finds its number among
  // the X fields.
  EXPECT_EQ(FillDefaultTransfers(Work(), TransferBody::Item, TransferBody::ETrade), 3);
  // Reads one target column of the item fields in the order 5, 12, 40, with -1 for null so that an
  // emptied target differs from a stored number.
  const auto column = [this](const char* name) {
    std::vector<std::int64_t> values;
    Query query(Work());
    query.SetSQL(std::string("Select `") + name + "` From `CB22` Where `Type` = 'I' Order By `FieldNo`");
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
      values.push_back(query.Fields(0).IsNull() ? -1 : query.Fields(0).AsInteger());
    return values;
  };
  EXPECT_EQ(column("ToX1stNo"), (std::vector<std::int64_t>{-1, 12, -1}));
  EXPECT_EQ(column("ToX2ndNo"), (std::vector<std::int64_t>{9, -1, -1}));
}

}  // namespace
}  // namespace vyr
