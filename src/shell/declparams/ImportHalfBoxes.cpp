/*
 * Copies the import half from the value parameters into box texts and back, and returns computed
 * values to the boxes. The cycle is fill, read before a computation, then write back, with the box
 * being edited left out of the last step. FillImportBoxes and ReadImportBoxes pair the same
 * fields, so a field added to one needs its counterpart in the other. The fees are the exception:
 * one parameter fills two boxes, and a switch picks which box is read.
 */
#include "shell/declparams/ImportHalfBoxes.h"

#include "common/declaration/DeclarationValueParams.h"
#include "common/declaration/DeclarationValueUtils.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "shell/declparams/DeclParamTexts.h"

namespace vyr {

void FillImportBoxes(const DeclarationValueParams& p, ImportHalfBoxes& b) {
  b.ImportDate = p.ImportDate;
  b.ExportDate = p.ForeignExportDate;
  b.AppDate = p.DeclarationDate;
  b.AppType = p.DeclarationType;
  b.Currency = p.Currency;
  b.CurrencyRate = p.ExchangeRate;
  b.TotalAmount = p.TotalAmount;
  b.CheckAmount = p.CheckTotal;
  b.AWBCurrency = p.BLCurrency;
  b.AWBCurrencyRate = p.BLRate;
  b.AWBFreight = p.BLFreight;
  b.Freight = p.Freight;
  b.InsuranceRate = p.InsuranceRate;
  b.Insurance = p.Insurance;
  b.InsuranceCurrency = p.InsuranceCurrency;
  b.InsuranceValue = p.InsuranceAmount;
  b.PriceCondition = p.TradeTerms;
  b.TotalNetWeight = p.NetWeight;
  b.CheckNetWeight = p.CheckNetWeight;
  b.ContainerNo = p.ContainerCount;
  b.Advance = p.RoyaltyRatio;
  b.AdvanceCode = p.RoyaltyBase;
  b.DocAddValue = p.DocAddedCharges;
  b.DocMinusValue = p.DocDeductedCharges;
  // Both boxes start from the same fee, so turning PlusOtherCurrency on or off before any edit
  // doesn't change what ReadImportBoxes returns.
  b.AppPlusFee = b.Plus3 = p.AddedCharges;
  b.AppMinusFee = b.Minus3 = p.DeductedCharges;
  b.Plus1 = p.AddedCurrency;
  b.Plus2 = p.AddedAmount;
  b.Minus1 = p.DeductedCurrency;
  b.Minus2 = p.DeductedAmount;
  // Values of 0 or less show as an empty box, and ReadImportBoxes then hands that empty text back
  // to the parameter.
  b.Edit1 = TextIfAboveZero(p.FOB);
  b.Edit2 = TextIfAboveZero(p.CIF);
  b.Edit3 = TextIfAboveZero(p.NTCIF);
  b.Edit4 = TextIfAboveZero(p.NTDutyValue);
  b.Decimals = p.ForeignDecimals;
  b.TWDDecimals = p.NTDecimals;
  b.FixInsurance = p.InsuranceFixed;
  b.UseCheckAmount = p.InsuranceFromCheckTotal;
  b.ChargesInner = p.ChargesIncluded;
  b.CalNetWeight = p.ApportionNetWeight;
  b.NoCalculate = p.NoAutoCompute;
  b.AdvanceToPlus = p.AddedFromRoyalty;
  b.PlusOtherCurrency = IsYesText(p.ChargesNeedConversion);
}

void ReadImportBoxes(const ImportHalfBoxes& b, DeclarationValueParams& p) {
  p.ImportDate = b.ImportDate;
  p.ForeignExportDate = b.ExportDate;
  p.DeclarationDate = b.AppDate;
  p.DeclarationType = b.AppType;
  p.Currency = b.Currency;
  p.ExchangeRate = b.CurrencyRate;
  p.TotalAmount = b.TotalAmount;
  p.CheckTotal = b.CheckAmount;
  p.BLCurrency = b.AWBCurrency;
  p.BLRate = b.AWBCurrencyRate;
  p.BLFreight = b.AWBFreight;
  p.Freight = b.Freight;
  p.InsuranceRate = b.InsuranceRate;
  p.Insurance = b.Insurance;
  p.InsuranceCurrency = b.InsuranceCurrency;
  p.InsuranceAmount = b.InsuranceValue;
  p.TradeTerms = b.PriceCondition;
  p.NetWeight = b.TotalNetWeight;
  p.CheckNetWeight = b.CheckNetWeight;
  p.ContainerCount = b.ContainerNo;
  p.RoyaltyRatio = b.Advance;
  p.RoyaltyBase = b.AdvanceCode;
  p.DocAddedCharges = b.DocAddValue;
  p.DocDeductedCharges = b.DocMinusValue;
  // Only the pair in use is read; an edit in the other pair is dropped without notice.
  p.AddedCharges = b.PlusOtherCurrency ? b.Plus3 : b.AppPlusFee;
  p.DeductedCharges = b.PlusOtherCurrency ? b.Minus3 : b.AppMinusFee;
  p.AddedCurrency = b.Plus1;
  p.AddedAmount = b.Plus2;
  p.DeductedCurrency = b.Minus1;
  p.DeductedAmount = b.Minus2;
  p.FOB = b.Edit1;
  p.CIF = b.Edit2;
  p.NTCIF = b.Edit3;
  p.NTDutyValue = b.Edit4;
  p.ForeignDecimals = b.Decimals;
  p.NTDecimals = b.TWDDecimals;
  p.InsuranceFixed = b.FixInsurance;
  p.InsuranceFromCheckTotal = b.UseCheckAmount;
  p.ChargesIncluded = b.ChargesInner;
  p.ApportionNetWeight = b.CalNetWeight;
  p.NoAutoCompute = b.NoCalculate;
  p.AddedFromRoyalty = b.AdvanceToPlus;
  // Stored as the text "Y" or "N", which IsYesText turns back into the switch on the next fill.
  p.ChargesNeedConversion = b.PlusOtherCurrency ? "Y" : "N";
}

void WriteBackImportResults(const DeclarationValueParams& p, ImportHalfBoxes& b, const std::string& trigger) {
  auto put = [&](const char* name, std::string& box, const std::string& value) {
    // The trigger must match the control name exactly, including case; a misspelt name protects
    // nothing and the box being typed in is overwritten. An empty trigger matches no name, so no
    // box is held back.
    if (trigger != name) box = value;
  };
  put("CurrencyEdit", b.Currency, p.Currency);
  put("CurrencyRateEdit", b.CurrencyRate, p.ExchangeRate);
  put("TotalAmountEdit", b.TotalAmount, p.TotalAmount);
  put("FreightEdit", b.Freight, p.Freight);
  // The test looks at the box, not at the computed value: a "0" entered by the user survives even
  // when the computation yields an insurance. Texts such as "0.00" are replaced.
  if (Trim(b.Insurance) != "0") put("IEdit", b.Insurance, p.Insurance);
  auto putAbove = [&](const char* name, std::string& box, const std::string& value) {
    // A computed value of 0 or less leaves the previous text standing, unlike FillImportBoxes,
    // which empties the box.
    if (BoxNumber(value) > 0) put(name, box, value);
  };
  putAbove("Edit1", b.Edit1, p.FOB);
  putAbove("Edit2", b.Edit2, p.CIF);
  putAbove("Edit3", b.Edit3, p.NTCIF);
  putAbove("Edit4", b.Edit4, p.NTDutyValue);
  // Both plus fee boxes are updated so that ReadImportBoxes gets the computed fee whichever pair
  // is in use. The trigger holds back only the box it names; the other one still changes. The
  // minus fees are not written back.
  if (b.AdvanceToPlus) {
    put("AppPlusFeeEdit", b.AppPlusFee, p.AddedCharges);
    put("Plus3Edit", b.Plus3, p.AddedCharges);
  }
}

// The mode is worked out from the caption on each call, so a newly chosen caption counts as soon
// as it is in the boxes.
int ForeignDecimalsMode(const ImportHalfBoxes& boxes) { return DecimalTextToMode(boxes.Decimals); }
int TWDDecimalsMode(const ImportHalfBoxes& boxes) { return DecimalTextToMode(boxes.TWDDecimals); }

}  // namespace vyr
