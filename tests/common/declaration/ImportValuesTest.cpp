#include "common/declaration/ImportValues.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/system/DateTime.h"
#include "support/TestServices.h"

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
  p.DeclarationDate = "115/03/22";
  ComputeImportValues(false);
  EXPECT_EQ(p.ValueLateDays, 3);
  EXPECT_EQ(p.ValueLateFee, 600);
  // Across the 2026 lunar new year (eve Mon 02-16, days 1 to 3 Tue to Thu).
  p.ImportDate = "115/01/27";
  p.DeclarationDate = "115/02/20";
  ComputeImportValues(false);
  EXPECT_EQ(p.ValueLateDays, 9 - 2 - 4);
  EXPECT_EQ(p.LateDays, "3");
}

// The import date decides two rules: the health and welfare surcharge
// enters the business tax base from 2011-09-01, and the duty-paying value
// below which FI66 drops the taxes is 3000 before 2018 and 2000 from then.
TEST_F(ImportValuesTest, ImportDateDecidesWelfareInTheTaxBaseAndTheSmallValueThreshold) {
  struct Case {
    TDateTime ReferenceDate;
    const char* DutyValue;
    int FI66Param;
    double TaxBase;     // the business tax base computed
    bool TaxesDropped;  // the tax texts emptied
    bool BaseDropped;   // the business tax base text emptied
  };
  const TDateTime before2011 = EncodeDate(2011, 8, 31), from2011 = EncodeDate(2011, 9, 1),
                  before2018 = EncodeDate(2017, 12, 31), from2018 = EncodeDate(2018, 1, 1);
  const Case cases[] = {
      // FI66 with a parameter below 1000 drops nothing; welfare by the date.
      {0, "2500", 3, 2600, false, false},
      {before2011, "2500", 3, 2600, false, false},
      {from2011, "2500", 3, 2650, false, false},
      {from2018, "2500", 3, 2650, false, false},
      // The threshold: 3000 before 2018 (inclusive), 2000 from 2018.
      {before2018, "3000", 1003, 3150, true, false},
      {before2018, "3001", 1003, 3151, false, false},
      {from2018, "2500", 1003, 2650, false, false},
      {from2018, "2000", 1003, 2150, true, false},
      {0, "2500", 1003, 2600, true, false},
      // Parameter 2xxx drops the business tax base too.
      {from2018, "2000", 2003, 2150, true, true},
  };
  Global.ValueSwitches.FI66 = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ReferenceDate) + " " + c.DutyValue + " " + std::to_string(c.FI66Param));
    p.TradeTerms = "FOB";
    p.TotalAmount = "100";
    p.NTDutyValue = c.DutyValue;
    p.ImportDuty = "100";
    p.CommodityTax = "0";
    p.WelfareSurcharge = "50";
    p.BusinessTax = "";
    p.BusinessTaxBase = "";
    p.ComputeBusinessTax = true;
    Global.ValueSwitches.ImportReferenceDate = c.ReferenceDate;
    Global.ValueSwitches.FI66Param = c.FI66Param;
    ComputeImportValues(false);
    EXPECT_EQ(p.ValueBusinessTaxBase, c.TaxBase);
    EXPECT_EQ(p.ImportDuty.empty(), c.TaxesDropped);
    EXPECT_EQ(p.WelfareSurcharge.empty(), c.TaxesDropped);
    EXPECT_EQ(p.BusinessTax.empty(), c.TaxesDropped);
    EXPECT_EQ(p.BusinessTaxBase.empty(), c.BaseDropped);
    if (c.TaxesDropped) {
      EXPECT_EQ(p.TaxTotal, "0");
    }
  }
}

TEST_F(ImportValuesTest, NegativeValuesWarn) {
  p.TradeTerms = "CFR";
  p.TotalAmount = "10";
  ui->Answer(mrOk);
  ComputeImportValues(true);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("-40"), std::string::npos);
}

}  // namespace
}  // namespace vyr
