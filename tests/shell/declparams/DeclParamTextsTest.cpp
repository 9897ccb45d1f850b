/*
 * Checks the text rules behind the declaration parameter dialogs, from single boxes up to whole
 * halves. The first tests call plain functions that turn typed text into formatted amounts, rates
 * and fees. The later ones fill the export and import box structures, run a refill, read or
 * write-back step, and compare the resulting texts. Data passes between those structures and
 * DeclarationValueParams in both directions, and a changed price term or switch decides which box
 * feeds which parameter. No test needs a fixture or a table.
 */
#include "shell/declparams/DeclParamTexts.h"

#include <gtest/gtest.h>

#include "common/declaration/DeclarationValueParams.h"
#include "shell/declparams/ExportHalfBoxes.h"
#include "shell/declparams/ImportHalfBoxes.h"

namespace vyr {
namespace {

// The arguments are the freight with its currency and rate, then the declaration's currency and
// rate. The last example shows that the freight text needs no currency prefix of its own.
TEST(DeclParamTexts, BillOfLadingFreightConvertsIntoTheDeclarationCurrency) {
  // 100 EUR at 33 over USD at 30 gives 110 USD.
  EXPECT_EQ(FreightFromBillOfLading("EUR100", "EUR", "33", "USD", "30", 0), "USD110");
  // Same currency: the bill-of-lading text itself.
  EXPECT_EQ(FreightFromBillOfLading("USD100.5", "USD", "", "USD", "30", 0), "USD100.5");
  // A missing rate skips the conversion; no freight gives nothing.
  EXPECT_EQ(FreightFromBillOfLading("EUR100", "EUR", "", "USD", "30", 0), "");
  EXPECT_EQ(FreightFromBillOfLading("", "EUR", "33", "USD", "30", 0), "");
  // Rounded half away to two decimals: 10 x 1 / 3 = 3.333...
  EXPECT_EQ(FreightFromBillOfLading("10", "JPY", "1", "USD", "3", 0), "USD3.33");
}

TEST(DeclParamTexts, InsuranceFromRateOnInvoiceAndFreight) {
  // (1,000 + 100) x 0.0011 = 1.21. The thousands comma must be dropped before calculating.
  EXPECT_EQ(InsuranceFromRate("USD1,000", "USD100", "0.0011", "USD", 0), "USD1.21");
  // Without a rate the result is empty rather than zero.
  EXPECT_EQ(InsuranceFromRate("USD1,000", "", "", "USD", 0), "");
}

TEST(DeclParamTexts, AmountBoxesByTheirZeroRule) {
  // zeroText is what the box shows when no amount is found. A bare nil gives NIL whatever zeroText
  // says, but "nil USD" counts as zero. A typed EUR is replaced by the declaration currency with
  // no conversion, so the number stays 1,234.5.
  struct Case {
    const char* text;
    const char* zeroText;
    const char* expected;
  };
  const Case cases[] = {
      {"nil", "0", "NIL"},
      {"Nil", "", "NIL"},
      {"nil USD", "0", "0"},
      {"", "0", "0"},
      {"", "", ""},
      {"1234.5", "", "USD1,234.5"},
      {"EUR 1,234.5", "0", "USD1,234.5"},
      {"abc", "", ""},
      {"USD -", "0", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatCurrencyBox(c.text, "USD", 0, c.zeroText), c.expected) << c.text;
}

TEST(DeclParamTexts, RateAndTWDBoxes) {
  // Rates are rounded to six decimals, so 30.1234567 ends in 57.
  EXPECT_EQ(FormatRateBox("30.1234567"), "30.123457");
  // A unit behind the number is kept, without the blank between them.
  EXPECT_EQ(FormatRateBox("1200 KGM"), "1,200KGM");
  EXPECT_EQ(FormatRateBox("0 nil"), "NIL");
  EXPECT_EQ(FormatRateBox("NIL"), "NIL");
  // A zero rate empties the box; NIL must be typed to be shown.
  EXPECT_EQ(FormatRateBox("0"), "");
  EXPECT_EQ(FormatTWDBox("nil", 0), "NIL");
  EXPECT_EQ(FormatTWDBox("", 0), "");
}

TEST(DeclParamTexts, FeeConversionsAndOK) {
  // 100 EUR at 33 over USD at 30.
  EXPECT_EQ(FeeBoxText(ConvertAmountText("100", "33", "30", 0), "USD"), "USD110");
  // A missing rate makes the amount zero, and a zero fee is shown as 0 without the currency.
  EXPECT_EQ(FeeBoxText(ConvertAmountText("100", "", "30", 0), "USD"), "0");
  // OK turns nil and blank into 0, while a real amount passes unchanged.
  EXPECT_EQ(FeeBoxOnOK("nil"), "0");
  EXPECT_EQ(FeeBoxOnOK(" "), "0");
  EXPECT_EQ(FeeBoxOnOK("USD5"), "USD5");
}

TEST(DeclParamTexts, ExportInsuranceButtons) {
  // A CIF amount already includes the insurance, so it is taken out first: 10,045 / 1.0045 x
  // 0.0045 = 45. CFR and C&F take 10,000 x 0.0045 directly.
  EXPECT_NEAR(ExportInsuranceFromCheckAmount("CIF", 10045), 45, 1e-9);
  EXPECT_NEAR(ExportInsuranceFromCheckAmount("C&F", 10000), 45, 1e-9);
  EXPECT_NEAR(ExportInsuranceFromCheckAmount("cfr", 10000), 45, 1e-9);
  EXPECT_EQ(ExportInsuranceFromCheckAmount("FOB", 10000), 0);
}

TEST(ExportHalfBoxes, TotalsWithFreightAndInsuranceAdded) {
  ExportHalfBoxes b;
  b.Currency = "USD";
  b.FOBIncludeFI = true;
  b.Freight = "USD50";
  b.Insurance = "USD5";
  b.PriceCondition = "CFR";
  // CFR already covers the freight, so just the insurance is added: 1,000 + 5. Under FOB below
  // both are added: 1,000 + 50 + 5.
  RefillExportTotals(b, 1000, 0);
  EXPECT_EQ(b.TotalEY48, "USD1,000");
  EXPECT_EQ(b.TotalAmount, "USD1,005");
  b.PriceCondition = "FOB";
  RefillExportTotals(b, 1000, 0);
  EXPECT_EQ(b.TotalEY48, "USD1,000");
  EXPECT_EQ(b.TotalAmount, "USD1,055");
  RefillExportTotals(b, 0, 0);
  EXPECT_EQ(b.TotalEY48, "");
}

TEST(ExportHalfBoxes, InvoiceTotalParameterFollowsTheAddedCharges) {
  ExportHalfBoxes b;
  b.FOBIncludeFI = true;
  b.PriceCondition = "CFR";
  b.Freight = "USD50";
  b.TotalEY48 = "USD1,000";
  b.TotalAmount = "USD1,005";
  DeclarationValueParams p;
  // With charges added, the goods total goes to TotalAmount and the larger sum to InvoiceTotal.
  // Under CIF nothing is added, so TotalAmount takes the box of the same name.
  ReadExportBoxes(b, p);
  EXPECT_EQ(p.TotalAmount, "USD1,000");
  EXPECT_EQ(p.InvoiceTotal, "USD1,005");
  b.PriceCondition = "CIF";
  ReadExportBoxes(b, p);
  EXPECT_EQ(p.TotalAmount, "USD1,005");
}

TEST(ImportHalfBoxes, ValueBoxesShowOnlyPositiveValuesAndFeesFollowTheirSource) {
  DeclarationValueParams p;
  p.FOB = "USD100";
  p.CIF = "0";
  p.NTCIF = "-5";
  p.AddedCharges = "USD7";
  p.ChargesNeedConversion = "y";
  ImportHalfBoxes b;
  FillImportBoxes(p, b);
  EXPECT_EQ(b.Edit1, "USD100");
  EXPECT_EQ(b.Edit2, "");
  EXPECT_EQ(b.Edit3, "");
  EXPECT_TRUE(b.PlusOtherCurrency);
  EXPECT_EQ(b.Plus3, "USD7");
  b.Plus3 = "USD9";
  b.AppPlusFee = "USD8";
  // The switch chooses the source: Plus3 while the fee is in another currency, AppPlusFee once it
  // is off.
  ReadImportBoxes(b, p);
  EXPECT_EQ(p.AddedCharges, "USD9");
  b.PlusOtherCurrency = false;
  ReadImportBoxes(b, p);
  EXPECT_EQ(p.AddedCharges, "USD8");
  EXPECT_EQ(p.ChargesNeedConversion, "N");
}

TEST(ImportHalfBoxes, WriteBackSparesTheTriggerAndAZeroInsurance) {
  DeclarationValueParams p;
  p.Freight = "USD110";
  p.Insurance = "USD1.21";
  p.FOB = "USD900";
  ImportHalfBoxes b;
  b.Freight = "USD1";
  b.Insurance = "0";
  b.Edit1 = "USD5";
  // The box that set off the calculation keeps its text, so USD900 does not replace USD5. An
  // insurance of 0 also stays, while the freight takes the new result.
  WriteBackImportResults(p, b, "Edit1");
  EXPECT_EQ(b.Freight, "USD110");
  EXPECT_EQ(b.Insurance, "0");
  EXPECT_EQ(b.Edit1, "USD5");
}

}  // namespace
}  // namespace vyr
