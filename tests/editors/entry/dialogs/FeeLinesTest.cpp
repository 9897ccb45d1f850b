#include "editors/entry/dialogs/FeeLines.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/ImportValues.h"
#include "common/declaration/ValueFieldAccess.h"
#include "editors/StarterWork.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

TEST(FeeLinesTest, LinesRoundTripInFixedColumnsAndUpperCaseBig5Safe) {
  // 兀 ends in the byte of "a": a byte-wise upper case would make it 乙.
  const std::vector<FeeRow> rows = {
      {"+", "handling 兀"_b5, 1250.5}, {"-", "discount", 100}, {"*", "note", 0}};
  std::vector<std::string> lines;
  for (const FeeRow& row : rows) lines.push_back(FeeLineText(row));
  EXPECT_EQ(lines[0], "+ HANDLING 兀"_b5 + std::string(19, ' ') + " 1250.5" + std::string(9, ' '));
  const std::vector<FeeRow> read = ReadFeeRows(lines);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].CName, "HANDLING 兀"_b5);
  EXPECT_DOUBLE_EQ(read[0].Value, 1250.5);
  EXPECT_EQ(read[1].Mode, "-");
  EXPECT_EQ(read[2].Mode, "*");
  // Too short a line is no row; an amount that is no number reads 0.
  const std::vector<FeeRow> odd = ReadFeeRows({"+", "+ X" + std::string(31, ' ') + "abc"});
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].CName, "X");
  EXPECT_DOUBLE_EQ(odd[0].Value, 0);
}

TEST(FeeLinesTest, FreightAndInsuranceStayOutOfTheTotals) {
  const FeeTotals totals = SumFeeRows({{"+", "Freight charge", 500},
                                       {"+", "保險費"_b5, 20},
                                       {"+", "packing", 30},
                                       {"-", "海運費"_b5, 7},
                                       {"-", "rebate", 5},
                                       {"?", "listed only", 9}});
  EXPECT_DOUBLE_EQ(totals.Plus, 30);
  EXPECT_DOUBLE_EQ(totals.Minus, 5);
}

class FeeLinesSaveTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    // The starter form keeps no entry for the fee details: one is given.
    Global.Roles.EZ[42] = 16042;
  }
};

TEST_F(FeeLinesSaveTest, SavingWritesTheDetailsAndTotalsIntoTheHeader) {
  ASSERT_GT(ValueRole("EY25"), 0);
  WriteWorkEntryField(ValueRole("EY26"), "12");
  const std::vector<std::string> lines =
      SaveFeeRows({{"+", "packing", 30}, {"+", "insurance", 8}, {"-", "rebate", 0}}, 0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(ReadWorkEntryField(ValueRole("EY25")), "30");
  // No deduction left: the old total goes (the value fields then show a
  // zero as their own rule says).
  EXPECT_EQ(ValueNumber(ReadWorkEntryField(ValueRole("EY26"))), 0);
  std::vector<std::string> stored;
  ReadWorkEntryLines(ValueRole("EZ42"), stored, true);
  EXPECT_EQ(stored, lines);
}

}  // namespace
}  // namespace vyr
