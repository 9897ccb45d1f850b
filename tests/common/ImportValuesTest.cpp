/*
 * Checks how ComputeImportValues turns the texts of a declaration into FOB, insurance, CIF, duty
 * value, fee and late days. The fixture binds p to Global.ValueParams, so a case fills in the
 * inputs and reads the results in the same object. Fields keep their values between calls, which
 * is why each scenario sets again what it depends on.
 */
#include "common/ImportValues.h"

#include <gtest/gtest.h>

#include "../support/TestServices.h"
#include "common/Global.h"

namespace vyr {
namespace {

class ImportValuesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.DatabasePath = Folder();
    p.Currency = "USD";
    p.ExchangeRate = "30";
    p.Freight = "50";
    p.InsuranceRate = "0.01";
  }
  DeclarationValueParams& p = Global.ValueParams;
};

TEST_F(ImportValuesTest, TradeTermScenarios) {
  struct Case {
    const char* Terms;
    bool Included;
    const char* Total;
    const char* Added;
    bool Fixed;
    const char* Insurance;
    double FOB, Ins, CIF;
  };
  // With freight 50 and a rate of 0.01, insurance is (1000 + 50) * 0.01 = 10.5 and CIF is 1000 +
  // 50 + 10.5 = 1060.5. The other terms work back to the same FOB: for CIF, 1060.5 / 1.01 - 50 =
  // 1000. A fixed insurance replaces the rate, and in the included CIF case the charges then leave
  // FOB too: 1060.5 - 50 - 10.5 - 20 = 980.
  const Case cases[] = {
      {"FOB", false, "1000", "0", false, "", 1000, 10.5, 1060.5},
      {"CIF", false, "1060.5", "0", false, "", 1000, 10.5, 1060.5},
      {"CIF", true, "1060.5", "20", false, "", 1000, 10.5, 1060.5},
      {"CIF", true, "1060.5", "20", true, "10.5", 980, 10.5, 1060.5},
      {"CFR", false, "1050", "0", false, "", 1000, 10.5, 1060.5},
      {"C&I", false, "1010.5", "0", false, "", 1000, 10.5, 1060.5},
      {"FOB", false, "1000", "0", true, "7", 1000, 7, 1057},
      {"CFR", true, "1070", "20", false, "", 1000, 10.5, 1080.5},
  };
  for (const Case& c : cases) {
    p.TradeTerms = c.Terms;
    p.ChargesIncluded = c.Included;
    p.TotalAmount = c.Total;
    p.AddedCharges = c.Added;
    p.InsuranceFixed = c.Fixed;
    p.Insurance = c.Insurance;
    ComputeImportValues(false);
    EXPECT_NEAR(p.ValueFOB, c.FOB, 1e-9) << c.Terms << c.Included << c.Fixed;
    EXPECT_NEAR(p.ValueInsurance, c.Ins, 1e-9) << c.Terms << c.Included << c.Fixed;
    EXPECT_NEAR(p.ValueCIF, c.CIF, 1e-9) << c.Terms << c.Included << c.Fixed;
  }
  // The charges-included CIF case: the net total leaves the charges out.
  p.TradeTerms = "CIF";
  p.ChargesIncluded = true;
  p.TotalAmount = "1060.5";
  p.AddedCharges = "20";
  p.InsuranceFixed = false;
  ComputeImportValues(false);
  EXPECT_NEAR(p.ValueNetTotal, 1040.5, 1e-9);
  EXPECT_EQ(p.FOB, "USD1,000.00");
}

TEST_F(ImportValuesTest, NTCIFTakesTheStoredDutyValueWithinTen) {
  p.TradeTerms = "FOB";
  p.TotalAmount = "1000";
  p.InsuranceRate = "0";
  p.Freight = "0";
  // The computed value is 1000 * 30 = 30000. A stored 30005 is near enough to be taken, but 30010,
  // exactly ten away, is not.
  p.NTDutyValue = "30005";
  ComputeImportValues(false);
  EXPECT_EQ(p.ValueNTCIF, 30005);
  p.NTDutyValue = "30000";
  ComputeImportValues(false);
  EXPECT_EQ(p.ValueNTCIF, 30000);
  p.NTDutyValue = "30010";
  ComputeImportValues(false);
  EXPECT_EQ(p.ValueNTCIF, 30000);
}

TEST_F(ImportValuesTest, PromotionFeeAndLateDays) {
  p.TradeTerms = "FOB";
  p.TotalAmount = "1000";
  p.PromotionFee = "100";
  ComputeImportValues(false);
  EXPECT_EQ(p.ValuePromotionFee, 0);
  Global.ValueSwitches.SmallPromotionFee = true;
  p.PromotionFee = "100";
  ComputeImportValues(false);
  EXPECT_EQ(p.ValuePromotionFee, 100);

  // Without a Holiday table the rule counts: import Mon 2026-03-02, day 15 is
  // Tue 03-17; declared Sun 03-22 counts 5 days less Sat and Sun.
  p.ImportDate = "115/03/02";
  // Years are counted from 1911, so 115 is 2026.
  p.DeclarationDate = "115/03/22";
  ComputeImportValues(false);
  EXPECT_EQ(p.ValueLateDays, 3);
  EXPECT_EQ(p.ValueLateFee, 600);
  // Across the 2026 lunar new year (eve Mon 02-16, days 1 to 3 Tue to Thu).
  p.ImportDate = "115/01/27";
  p.DeclarationDate = "115/02/20";
  ComputeImportValues(false);
  // Day 15 is Wed 02-11, nine days before the declaration; one weekend and four holidays come off.
  EXPECT_EQ(p.ValueLateDays, 9 - 2 - 4);
  EXPECT_EQ(p.LateDays, "3");
}

TEST_F(ImportValuesTest, NegativeValuesWarn) {
  p.TradeTerms = "CFR";
  // CFR contains the freight, so FOB becomes 10 - 50 = -40. Only a call with true shows the
  // warning.
  p.TotalAmount = "10";
  ui->Answer(mrOk);
  ComputeImportValues(true);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("-40"), std::string::npos);
}

}  // namespace
}  // namespace vyr
