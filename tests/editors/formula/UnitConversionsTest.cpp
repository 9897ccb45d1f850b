/*
 * Checks the conversion of quantities to square metres, the pound factor quoted in the formula
 * help, and the ratio look-up with its cache. The conversion works from the values in its input
 * alone, while the look-up reads a CCCRatio table made in the test folder and remembers its
 * answers. That cache is shared by all callers in the process, so the size checks count on an
 * empty cache at the start.
 */
#include "editors/formula/UnitConversions.h"

#include <gtest/gtest.h>

#include "common/formulas/FormulaHelp.h"
#include "common/text/NumberTexts.h"
#include "editors/BodyFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class UnitConversionsTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    // Answers cached from this test's table would otherwise still be given to a later test.
    ClearCCCRatioCache();
    ProgramTest::TearDown();
  }
};

TEST_F(UnitConversionsTest, SquareMetresByLengthOrWeightAndWidth) {
  struct Case {
    SquareMetreInput in;
    double expected;
  };
  auto input = [](double q, const char* qu, double w, const char* wu, double yg = 0, double gm2 = 0) {
    SquareMetreInput in;
    in.Quantity = q;
    in.QuantityUnit = qu;
    in.Width = w;
    in.WidthUnit = wu;
    in.YardsPerGram = yg;
    in.GramsPerSquareMetre = gm2;
    return in;
  };
  SquareMetreInput yards = input(100, "YRD", 36, "INCH");
  // Without Metric the area is counted in square yards and then multiplied by the factor: 100
  // yards by 36 inches is 100, times 0.8361 gives 83.61.
  yards.Metric = false;
  yards.YardFactor = 0.8361;
  SquareMetreInput byHeader = input(10, "MTR", 150, "");
  byHeader.HeaderWidthUnit = "CM";
  // 100 yards are 91.44 m and 60 inches 1.524 m, which gives 139.35456. The row with 1.2 divides
  // 100,000 g by it, takes the result as yards, 76,200 m, and multiplies by 1.5 m. An empty width
  // unit falls back on HeaderWidthUnit.
  const Case cases[] = {
      {input(100, "YRD", 60, "INCH"), 139.35456},
      {input(100, "KGM", 150, "CM", 1.2), 114300},
      {input(100, "KGM", 150, "CM", 0, 200), 750},
      {input(10, "LBR", 100, "CM", 0, 100), 45.359237},
      {byHeader, 15},
      {yards, 83.61},
  };
  for (const Case& c : cases) {
    const std::optional<double> m = SquareMetres(c.in);
    ASSERT_TRUE(m.has_value()) << c.in.QuantityUnit;
    EXPECT_NEAR(*m, c.expected, 1e-6) << c.in.QuantityUnit;
  }
  // No result, rather than 0, comes back for a unit that is neither length nor weight, a width of
  // 0, or a weight with nothing to turn it into an area.
  EXPECT_FALSE(SquareMetres(input(100, "PCE", 60, "INCH")));
  EXPECT_FALSE(SquareMetres(input(100, "YRD", 0, "INCH")));
  EXPECT_FALSE(SquareMetres(input(100, "KGM", 150, "CM")));
}

// The formula help gives the pound the grams the conversion computes with.
TEST_F(UnitConversionsTest, TheFormulaHelpShowsThePoundFactorInUse) {
  std::vector<std::string> lines;
  LoadBodyFormulaHelp(lines);
  int poundLines = 0;
  for (const std::string& line : lines) {
    if (line.find("LBR") == std::string::npos || line.find("g/m2") == std::string::npos) continue;
    ++poundLines;
    EXPECT_NE(line.find(FloatToPlainText(kGramsPerPound)), std::string::npos) << line;
  }
  // Without this count the test would also pass if no help line matched.
  EXPECT_EQ(poundLines, 2);
}

TEST_F(UnitConversionsTest, RatiosMatchEmptyColumnsAndTheCacheDropsTheOldest) {
  test::CreateCCCRatioTable(Folder());
  Table ratios("CCCRatio", Folder());
  ratios.Open();
  auto add = [&](const char* code, const char* qty, const char* nw, double rate) {
    ratios.Append();
    ratios.FieldByName("CCCode").SetAsString(code);
    ratios.FieldByName("QTY").SetAsString(qty);
    ratios.FieldByName("NW").SetAsString(nw);
    ratios.FieldByName("Rate").SetAsFloat(rate);
    ratios.Post();
  };
  add("PCE", "DZN", "", 12);
  add("KGM", "", "LBR", 0.4536);
  add("", "PCE", "", 0.001);
  struct Case {
    const char *code, *qty, *nw;
    double ratio;
    int mode;
  };
  // Mode tells which column of the table row decided: 1 for QTY, 2 for NW. With no matching row
  // the ratio is 1 and the mode 0.
  const Case cases[] = {{"PCE", "DZN", "KGM", 12, 1},
                        {"KGM", "PCS", "LBR", 0.4536, 2},
                        {"", "PCE", "", 0.001, 1},
                        {"TNE", "KGM", "KGM", 1, 0}};
  for (const Case& c : cases) {
    const StatRatio r = LookupCCCRatio(&ratios, c.code, c.qty, c.nw);
    EXPECT_DOUBLE_EQ(r.Ratio, c.ratio) << c.code;
    EXPECT_EQ(r.Mode, c.mode) << c.code;
  }
  // Cached answers hold until the oldest is dropped by the 52nd look-up.
  ratios.First();
  ratios.Edit();
  ratios.FieldByName("Rate").SetAsFloat(10);
  ratios.Post();
  EXPECT_DOUBLE_EQ(LookupCCCRatio(&ratios, "PCE", "DZN", "KGM").Ratio, 12);
  // Four answers are cached already, so 47 new keys bring the cache to its limit of 51.
  for (int i = 0; i < 47; ++i) LookupCCCRatio(&ratios, "X" + std::to_string(i), "PCE", "KGM");
  EXPECT_EQ(CCCRatioCacheSize(), 51);
  EXPECT_DOUBLE_EQ(LookupCCCRatio(&ratios, "PCE", "DZN", "KGM").Ratio, 12);
  LookupCCCRatio(&ratios, "X-last", "PCE", "KGM");
  EXPECT_EQ(CCCRatioCacheSize(), 51);
  // The changed rate shows only now. The repeated look-ups above did not renew the entry's age, so
  // it was still the oldest and was dropped.
  EXPECT_DOUBLE_EQ(LookupCCCRatio(&ratios, "PCE", "DZN", "KGM").Ratio, 10);
}

}  // namespace
}  // namespace vyr
