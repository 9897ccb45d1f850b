/*
 * Checks how the FOB value of an export is worked out from the invoice total, trade terms and
 * charges, and how the NT$ value, promotion fee and texts follow from it. ComputeExportFOB takes
 * its input from Global.ValueParams and leaves its results there, so a test sets fields through p,
 * makes the call and reads the same object. Inputs set for one call still count in the next call
 * of that test.
 */
#include "common/declaration/ExportValues.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ExportValuesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkDataPath = Folder();
    Global.WorkMainPath = Folder();
    p.Currency = "USD";
    p.ExchangeRate = "30";
    p.ForeignDecimals = ".00";
  }
  DeclarationValueParams& p = Global.ValueParams;
};

TEST_F(ExportValuesTest, FOBByTradeTermsChargesAndXMLForm) {
  p.TradeTerms = "CIF";
  p.TotalAmount = "1100";
  p.Freight = "50";
  p.Insurance = "10";
  p.ApplyCharges = true;
  p.AddedCharges = "20";
  p.DeductedCharges = "5";
  ComputeExportFOB(false);
  // CIF takes freight and insurance off and then applies the charges: 1100 - 50 - 10 + 20 - 5 =
  // 1055, and times the rate 30 that is 31650.
  EXPECT_DOUBLE_EQ(p.ValueFOB, 1055);
  EXPECT_DOUBLE_EQ(p.ValueNTFOB, 31650);
  EXPECT_EQ(p.FOB, "USD1,055.00");

  // With the XML form the invoice total comes from the header (none here):
  // nothing changes.
  Global.ValueSwitches.XMLForm = true;
  ComputeExportFOB(false);
  EXPECT_DOUBLE_EQ(p.ValueFOB, 1055);
}

TEST_F(ExportValuesTest, EXWAddsTheAddedChargesWhateverTheSwitches) {
  p.TradeTerms = "EXW";
  p.TotalAmount = "1000";
  p.AddedCharges = "20";
  for (bool apply : {false, true}) {
    p.ApplyCharges = apply;
    ComputeExportFOB(false);
    EXPECT_DOUBLE_EQ(p.ValueFOB, 1020) << apply;
  }
}

TEST_F(ExportValuesTest, RateOneAndMissingRate) {
  p.TradeTerms = "FOB";
  p.TotalAmount = "5000";
  p.ExchangeRate = "1";
  ComputeExportFOB(false);
  EXPECT_DOUBLE_EQ(p.ValueNTFOB, p.ValueFOB);
  EXPECT_EQ(p.FOB, "USD5,000.00");

  p.ExchangeRate = "";
  p.TradeTerms = "CFR";
  p.TotalAmount = "10";
  p.Freight = "50";
  // CFR less freight gives 10 - 50 = -40. The argument true allows the message box, so its answer
  // is queued first.
  ui->Answer(mrOk);
  ComputeExportFOB(true);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("(沒有輸入匯率)"), std::string::npos);
}

TEST_F(ExportValuesTest, PromotionFeeAndEmptyInvoice) {
  p.TradeTerms = "FOB";
  p.TotalAmount = "10000";
  p.PromotionFeeRate = 0.0004;
  ComputeExportFOB(false);
  EXPECT_EQ(p.ValuePromotionFee, 120);  // 10000 x 30 x 0.0004
  p.TotalAmount = "5000";
  ComputeExportFOB(false);
  EXPECT_EQ(p.ValuePromotionFee, 0);  // 60: dropped without the small-fee switch
  // A zero total ends the calculation before the texts are written, so FOB keeps its old content.
  p.TotalAmount = "0";
  p.FOB = "kept";
  ComputeExportFOB(false);
  EXPECT_EQ(p.FOB, "kept");
}

TEST_F(ExportValuesTest, NTValuesFallBackToTheItemFormatButThePromotionFeeDoesNot) {
  // The NT$ FOB column of the items shows two decimals.
  Global.Roles.IV[28] = "F28";
  TableDef def;
  def.Name = "CB22D";
  def.Field("Type", FieldKind::String, 1)
      .Field("FieldNo", FieldKind::Integer)
      .Field("Decimal", FieldKind::Integer);
  test::CreateWorkTable(Folder(), def);
  Table defs("CB22D", Folder());
  defs.Open();
  test::AppendRow(defs, {{"Type", Variant("I")}, {"FieldNo", Variant(28)}, {"Decimal", Variant(103)}});
  defs.Close();

  p.TradeTerms = "FOB";
  p.TotalAmount = "10000";
  p.PromotionFeeRate = 0.0004;
  const std::pair<const char*, const char*> captions[] = {{"", "120"}, {".00", "120.00"}};
  for (const auto& [caption, fee] : captions) {
    p.NTDecimals = caption;
    ComputeExportFOB(false);
    EXPECT_EQ(p.NTFOB, "300,000.00") << caption;
    EXPECT_EQ(p.PromotionFee, fee) << caption;
    EXPECT_EQ(p.TaxTotal, fee) << caption;
  }
}

}  // namespace
}  // namespace vyr
