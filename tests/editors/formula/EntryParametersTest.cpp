/*
 * Checks how header entries become the working values that formulas calculate with. Two plain
 * functions correct a fee rate and an FI06 code, and LoadEntryParameters reads the entries their
 * roles point to, for import "I" or export "E" work. Loading also sets the import reference date
 * in Global.ValueSwitches, so a later load replaces the date of an earlier one.
 */
#include "editors/formula/EntryParameters.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"

namespace vyr {
namespace {

class EntryParametersTest : public test::BodyFixture {
 protected:
  // Points a role at an entry number and fills that entry; with empty data the role is set but the
  // entry is not written.
  void Role(const char* code, int entryNo, const std::string& data) {
    *Global.Roles.NumberRole(code) = entryNo;
    if (!data.empty()) SetEntry(entryNo, data);
  }
};

TEST_F(EntryParametersTest, EmptyRatesAndOldFeeRatesTakeTheirWorkingValues) {
  struct FeeCase {
    double rate, expected;
  };
  // A missing rate and the old 0.000415 both become 0.0004, while another rate such as 0.0005
  // passes unchanged.
  for (const FeeCase& c : {FeeCase{0, 0.0004}, FeeCase{0.000415, 0.0004}, FeeCase{0.0005, 0.0005}})
    EXPECT_DOUBLE_EQ(EffectiveFeeRate(c.rate), c.expected) << c.rate;
  struct Fi06Case {
    int code;
    const char* term;
    double add, deduct;
    int expected;
  };
  // For CIF in either letter case, 180 turns into 170 unless there is an add fee, and 190 into 170
  // unless there is a deduction, which makes it 160. With other terms 180 falls to 150, and 150
  // stays.
  const Fi06Case cases[] = {{180, "CIF", 0, 0, 170}, {180, "cif", 0, 0, 170}, {180, "CIF", 5, 0, 150},
                            {180, "FOB", 0, 0, 150}, {190, "CIF", 0, 0, 170}, {190, "CIF", 0, 2, 160},
                            {150, "CIF", 0, 0, 150}};
  for (const Fi06Case& c : cases)
    EXPECT_EQ(EffectiveFI06Code(c.code, c.term, c.add, c.deduct), c.expected) << c.code << " " << c.term;
}

TEST_F(EntryParametersTest, LoadsTheHeaderValuesByTheirRoles) {
  // The zero in EY04 and the unfilled EY05 must both load as 1, because these values serve as
  // factors and divisors.
  Role("EY04", 10004, "0");
  Role("EY05", 10005, "");
  Role("EY01", 10001, "30.5");
  Role("EY24", 10024, "CIF");
  Role("EY25", 10025, "12");
  Role("EZ56", 10056, "cm");
  Role("EZ00", 10000, "0.000415");
  Role("EY37", 10037, "2011/08/31");
  Role("EZ43", 10043, "y");
  Role("EZ07", 10007, "N");
  EntryParameters p = LoadEntryParameters(entryTable.get(), "I", 100, 180, false);
  EXPECT_EQ(p.Percentage, 1);
  EXPECT_EQ(p.MRatio, 1);
  EXPECT_DOUBLE_EQ(p.Rate, 30.5);
  EXPECT_EQ(p.WidthUnit, "CM");
  EXPECT_DOUBLE_EQ(p.TradePromotionFeeRate, 0.0004);
  EXPECT_EQ(p.EffectiveFI06, 150);  // an add fee keeps 180 from the CIF rule
  EXPECT_EQ(p.NetWeightFormulaCode, 100);
  EXPECT_TRUE(p.PluralUnits);
  EXPECT_FALSE(p.Operation5On);
  EXPECT_TRUE(p.Operation18On);
  EXPECT_EQ(Global.ValueSwitches.ImportReferenceDate, EncodeDate(2011, 8, 31));
  EXPECT_LT(Global.ValueSwitches.ImportReferenceDate, EncodeDate(2011, 9, 1));

  // Export work has no import date, and pays no fees it does not compute.
  p = LoadEntryParameters(entryTable.get(), "E", 100, 180, false);
  EXPECT_EQ(Global.ValueSwitches.ImportReferenceDate, 0);
  EXPECT_EQ(p.AddFees, 0);
  // The same 180 and CIF as in the import load, but with add fees at 0 the CIF rule applies and
  // gives 170 in place of 150.
  EXPECT_EQ(p.EffectiveFI06, 170);
}

// The header switches of the sum pass, and the check total of the work's
// kind with the text before it.
TEST_F(EntryParametersTest, SumPassSwitchesAndTheCheckTotal) {
  Role("EZ29", 10129, "Y");
  Role("EZ32", 10132, "n");
  Role("EZ34", 10134, "y");
  Role("EZ95", 10195, "Y");
  Role("EY10", 10010, "Y");
  // Import work takes its check total from EY30 and export work from EY31. The currency before the
  // number is split off as text and the thousands comma is dropped: "USD 1,234.50" gives USD and
  // 1234.5.
  Role("EY30", 10030, "USD 1,234.50");
  Role("EY31", 10031, "TWD 88");
  EntryParameters p = LoadEntryParameters(entryTable.get(), "I", 0, 0, false);
  EXPECT_TRUE(p.ParameterValuesNotComputed);
  EXPECT_FALSE(p.AddFeesFromRoyalties);
  EXPECT_TRUE(p.TallyWraps);
  EXPECT_TRUE(p.ExportFeePerItem);
  EXPECT_TRUE(p.InvoiceTWDFOB);
  EXPECT_DOUBLE_EQ(p.CheckTotal, 1234.5);
  EXPECT_EQ(p.CheckTotalText, "USD");
  p = LoadEntryParameters(entryTable.get(), "E", 0, 0, false);
  EXPECT_DOUBLE_EQ(p.CheckTotal, 88);
  EXPECT_EQ(p.CheckTotalText, "TWD");
}

}  // namespace
}  // namespace vyr
