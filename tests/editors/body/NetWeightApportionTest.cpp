// Apportioning a net weight over items: by count with the last share taking
// the remainder, fixed weights left alone, by amount with a minimum, and the
// refusals that leave the body as it was.
#include "editors/body/NetWeightApportion.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"

namespace vyr {
namespace {

class NetWeightApportionTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    *Global.Roles.TextRole("IV04") = "F3";
    *Global.Roles.TextRole("IV09") = "F4";
    *Global.Roles.TextRole("IV24") = "F5";
    DefineField(1, "R", 5, 0, 0);
    DefineField(3, "R", 12, 3, 2);
    DefineField(4, "R", 12, 3, 2);
    DefineField(5, "R", 15, 3, 2);
  }
  // The net weights of every row without blanks, joined with "|".
  std::string Weights() {
    std::string weights;
    for (int row = 1; row <= item->RecordCount(); ++row) {
      if (row > 1) weights += "|";
      for (char c : At(row, 5))
        if (c != ' ') weights += c;
    }
    return weights;
  }
  NetWeightApportionChoice Choice(const std::string& weight, const std::string& range, int basis) {
    NetWeightApportionChoice choice;
    choice.NetWeightText = weight;
    choice.RangeText = range;
    choice.Basis = basis;
    return choice;
  }
};

TEST_F(NetWeightApportionTest, ByCountTheLastItemTakesTheRemainder) {
  AddRows({{"1"}, {""}, {"2"}, {"3"}, {"4"}});
  ASSERT_TRUE(ApportionNetWeight(*editor, Choice("10", "1-3", NetWeightApportionChoice::ByCount)));
  EXPECT_EQ(Weights(), "3.33||3.33|3.34|");
  EXPECT_EQ(editor->BatchUpdateCount(), 0);
}

TEST_F(NetWeightApportionTest, FixedWeightsAreTakenOffAndCanBeMarked) {
  AddRows({{"1"}, {"2", "", "", "", "+2"}, {"3"}});
  NetWeightApportionChoice choice = Choice("10", "1-3", NetWeightApportionChoice::ByCount);
  choice.MinusSpecified = true;
  choice.MarkSpecified = true;
  ASSERT_TRUE(ApportionNetWeight(*editor, choice));
  EXPECT_EQ(Weights(), "+4.00|+2|+4.00");
  // Marked weights are all fixed now: nothing is left to share.
  EXPECT_FALSE(ApportionNetWeight(*editor, choice));
  EXPECT_EQ(Weights(), "+4.00|+2|+4.00");
}

TEST_F(NetWeightApportionTest, ByAmountWithAMinimumKeepsTheTotal) {
  AddRows({{"1", "", "1000"}, {"2", "", "0.01"}, {"3", "", "3000"}});
  NetWeightApportionChoice choice = Choice("4", "1-3", NetWeightApportionChoice::ByAmount);
  choice.CheckMinimum = true;
  choice.MinimumText = "0.1";
  ASSERT_TRUE(ApportionNetWeight(*editor, choice));
  // The tiny item gets the minimum; the others give it back by their part
  // above the minimum, the largest one taking what rounding leaves.
  EXPECT_EQ(Weights(), "0.98|0.10|2.92");
}

TEST_F(NetWeightApportionTest, ItemsOutOfOrderAreFoundOnlyWhenSaid) {
  AddRows({{"2"}, {"1"}, {"3"}});
  ASSERT_TRUE(ApportionNetWeight(*editor, Choice("9", "1-3", NetWeightApportionChoice::ByCount)));
  // Item 1 lies under item 2, which was met first: it is missing.
  EXPECT_EQ(Weights(), "3.00||3.00");
  NetWeightApportionChoice choice = Choice("9", "1-3", NetWeightApportionChoice::ByCount);
  choice.ItemsOutOfOrder = true;
  ASSERT_TRUE(ApportionNetWeight(*editor, choice));
  EXPECT_EQ(Weights(), "3.00|3.00|3.00");
}

TEST_F(NetWeightApportionTest, AShareThatWouldDivideByZeroOrGoNegativeIsRefused) {
  struct Case {
    const char* weight;
    const char* range;
    int basis;
  };
  const Case cases[] = {
      {"", "1-2", NetWeightApportionChoice::ByCount},       // an empty total reads -1
      {"0", "1-2", NetWeightApportionChoice::ByCount},      //
      {"10", "", NetWeightApportionChoice::ByCount},        // no items: n = 0
      {"10", "1-2", NetWeightApportionChoice::ByQuantity},  // quantities sum to 0
  };
  for (const Case& c : cases) {
    item->EmptyTable();
    AddRows({{"1", "", "5", "", "7"}, {"2", "", "5", "", "8"}});
    const std::size_t shown = ui->Messages().size();
    EXPECT_FALSE(ApportionNetWeight(*editor, Choice(c.weight, c.range, c.basis))) << c.weight << c.range;
    EXPECT_EQ(Weights(), "7|8") << c.weight << c.range;
    EXPECT_EQ(ui->Messages().size(), shown + 1);
    EXPECT_EQ(editor->BatchUpdateCount(), 0);
  }
}

TEST_F(NetWeightApportionTest, TheSwitchesPresetTheDialog) {
  EXPECT_EQ(PresetNetWeightApportion(editor->Switches).Basis, NetWeightApportionChoice::ByCount);
  editor->Switches.Set("FI47", 0, true);
  editor->Switches.Set("FI51", 9, true);
  NetWeightApportionChoice preset = PresetNetWeightApportion(editor->Switches);
  EXPECT_TRUE(preset.CheckMinimum);
  EXPECT_EQ(preset.Basis, 0);
  editor->Switches.Set("FI51", 1, true);
  EXPECT_EQ(PresetNetWeightApportion(editor->Switches).Basis, NetWeightApportionChoice::ByAmount);
}

TEST(ApportionMinimumTextTest, AnXmlMasterFormOffersTheStepOfTheNetWeightsDecimals) {
  EXPECT_EQ(ApportionMinimumText("VYRIStarter.DBT", 3), "0.1");
  const std::pair<int, const char*> cases[] = {{0, "1"},       {101, "1"},     {107, "1"},
                                               {1, "0.1"},     {2, "0.01"},    {3, "0.001"},
                                               {191, "0.001"}, {5, "0.00001"}, {108, "0.000001"}};
  for (const auto& [decimals, minimum] : cases)
    EXPECT_EQ(ApportionMinimumText("XMLImport.DBT", decimals), minimum) << decimals;
}

}  // namespace
}  // namespace vyr
