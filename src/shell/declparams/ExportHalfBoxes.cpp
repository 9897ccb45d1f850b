/*
 * Moves the export half between value parameters and box texts and recomputes its invoice totals.
 * Two totals travel together: TotalEY48 without freight and insurance, and TotalAmount as shown.
 * ExportAddsFreightOrInsurance decides both how RefillExportTotals makes them differ and which one
 * ReadExportBoxes stores as the invoice total, so the two functions must keep using the same test.
 */
#include "shell/declparams/ExportHalfBoxes.h"

#include "common/declaration/DeclarationValueParams.h"
#include "common/text/RoundingModes.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "shell/declparams/DeclParamTexts.h"

namespace vyr {

namespace {

std::string Condition(const ExportHalfBoxes& b) { return Big5UpperCase(Trim(b.PriceCondition)); }

// A total of 0 or less becomes an empty box, never "0" or a negative amount.
std::string AmountText(const std::string& currency, double value, int mode) {
  return value <= 0 ? std::string() : currency + NumberToTextByMode(mode, false, value);
}

}  // namespace

void FillExportBoxes(const DeclarationValueParams& p, ExportHalfBoxes& b) {
  b.Currency = p.Currency;
  b.CurrencyRate = p.ExchangeRate;
  b.PriceCondition = p.TradeTerms;
  b.CheckAmount = p.ExportCheckTotal;
  b.Freight = p.Freight;
  b.Insurance = p.Insurance;
  b.InsuranceCurrency = p.InsuranceCurrency;
  b.InsuranceValue = p.InsuranceAmount;
  b.PlusFee = p.AddedCharges;
  b.MinusFee = p.DeductedCharges;
  b.MRatio = p.MRatio;
  b.PPercent = p.PPercent;
  b.FOB = TextIfAboveZero(p.FOB);
  b.NTFOB = TextIfAboveZero(p.NTFOB);
  b.FOBIncludeFI = p.InvoicePlusFreight;
  // No parameter is read for this switch; each fill turns it on again.
  b.IsExecPlus = true;
  b.TotalEY48 = p.TotalAmount;
  b.TotalAmount = b.FOBIncludeFI ? p.InvoiceTotal : p.TotalAmount;
  b.ServiceFee = p.PromotionFee;
  b.TaxTotal = p.TaxTotal;
  b.PrintFOC = p.PrintFOC;
  b.PromotionFeeByItems = p.PromotionFeeByItems;
}

bool ExportAddsFreightOrInsurance(const ExportHalfBoxes& b) {
  if (!b.FOBIncludeFI) return false;
  const std::string c = Condition(b);
  // Other terms, such as CIF and EXW, never add anything, whatever the freight and insurance boxes
  // hold.
  if (c != "FOB" && c != "FAS" && c != "CFR" && c != "C&I") return false;
  return BoxNumber(b.Freight) > 0 || BoxNumber(b.Insurance) > 0;
}

void ReadExportBoxes(const ExportHalfBoxes& b, DeclarationValueParams& p) {
  p.Currency = b.Currency;
  p.ExchangeRate = b.CurrencyRate;
  p.TradeTerms = b.PriceCondition;
  p.ExportCheckTotal = b.CheckAmount;
  p.Freight = b.Freight;
  p.Insurance = b.Insurance;
  p.InsuranceCurrency = b.InsuranceCurrency;
  p.InsuranceAmount = b.InsuranceValue;
  p.AddedCharges = b.PlusFee;
  p.DeductedCharges = b.MinusFee;
  p.MRatio = b.MRatio;
  p.PPercent = b.PPercent;
  p.FOB = b.FOB;
  p.NTFOB = b.NTFOB;
  p.InvoicePlusFreight = b.FOBIncludeFI;
  p.InvoicePlusFreightText = b.FOBIncludeFI ? "Y" : "N";
  p.ApplyCharges = b.IsExecPlus;
  // With nothing added, the shown total is the invoice total, so an amount typed there is the one
  // stored.
  p.TotalAmount = ExportAddsFreightOrInsurance(b) ? b.TotalEY48 : b.TotalAmount;
  p.InvoiceTotal = b.TotalAmount;
}

void RefillExportTotals(ExportHalfBoxes& b, double bodyTotal, int mode) {
  const std::string c = Condition(b);
  // EXW ignores the plus fee only; the minus fee is still subtracted.
  const double plus = c == "EXW" ? 0 : BoxNumber(b.PlusFee);
  const double base = bodyTotal + plus - BoxNumber(b.MinusFee);
  double shown = base;
  if (ExportAddsFreightOrInsurance(b)) {
    const double freight = BoxNumber(b.Freight);
    const double insurance = BoxNumber(b.Insurance);
    if (c == "CFR") shown += insurance;
    if (c == "C&I") shown += freight;
    if (c == "FOB" || c == "FAS") shown += freight + insurance;
  }
  b.TotalEY48 = AmountText(b.Currency, base, mode);
  b.TotalAmount = AmountText(b.Currency, shown, mode);
}

std::string FormatExportAmountBox(const std::string& text, const std::string& currency, int mode,
                                  bool typedZeroKeeps) {
  const double value = BoxNumber(text);
  if (value > 0) return currency + NumberToTextByMode(mode, false, value);
  if (BoxSaysNil(text)) return "NIL";
  // Only a bare "0" is kept; "0.00" or a zero behind a currency code empties the box.
  if (typedZeroKeeps && Trim(text) == "0") return "0";
  return {};
}

}  // namespace vyr
