// The import half of the declaration data parameters dialog as plain texts
// and switches: filled from the value parameters when the half is loaded,
// read back into them before every computation and on OK.
#pragma once

#include <string>

namespace vyr {

struct DeclarationValueParams;

struct ImportHalfBoxes {
  std::string ImportDate, ExportDate, AppDate, AppType;
  std::string Currency, CurrencyRate, TotalAmount, CheckAmount;
  std::string AWBCurrency, AWBCurrencyRate, AWBFreight;
  std::string Freight, InsuranceRate, Insurance, InsuranceCurrency, InsuranceValue;
  std::string PriceCondition, TotalNetWeight, CheckNetWeight, ContainerNo;
  std::string Advance, AdvanceCode, DocAddValue, DocMinusValue;
  // AppPlusFeeEdit / Plus3Edit and AppMinusFeeEdit / Minus3Edit.
  std::string AppPlusFee, Plus3, AppMinusFee, Minus3;
  std::string Plus1, Plus2, Minus1, Minus2;
  // Foreign FOB, foreign CIF, NT$ CIF and NT$ duty-paying value.
  std::string Edit1, Edit2, Edit3, Edit4;
  // The captions chosen in the two decimals boxes.
  std::string Decimals, TWDDecimals;
  bool FixInsurance = false, ChargesInner = false, CalNetWeight = false, NoCalculate = false,
       AdvanceToPlus = false, PlusOtherCurrency = false, UseCheckAmount = false;
};

// Fills every box from its parameter; the four value boxes only when their
// value is above 0 (emptied otherwise). The decimals captions are kept as the
// parameters hold them; the form selects the matching item.
void FillImportBoxes(const DeclarationValueParams& params, ImportHalfBoxes& boxes);

// Reads every box into its parameter. The plus and minus fees come from the
// boxes of the fees in other currencies while those are in use.
void ReadImportBoxes(const ImportHalfBoxes& boxes, DeclarationValueParams& params);

// After a computation: every box but the one that triggered it (named by
// the box's control name, "FreightEdit", empty for none) takes its computed
// value, so that a box being typed in keeps what the user typed. The insurance
// box keeps a "0"; the value boxes take values above 0 only; while the
// royalty switch is on, the plus fee boxes take the computed plus fee.
void WriteBackImportResults(const DeclarationValueParams& params, ImportHalfBoxes& boxes,
                            const std::string& trigger = {});

// The foreign and NT$ number-format modes of the boxes' decimals captions.
int ForeignDecimalsMode(const ImportHalfBoxes& boxes);
int TWDDecimalsMode(const ImportHalfBoxes& boxes);

}  // namespace vyr
