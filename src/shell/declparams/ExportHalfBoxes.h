// The export half of the declaration data parameters dialog as plain texts
// and switches. Its parameters live in the export half's header entries
// (mostly 16xxx), reached while UseExportHalfFieldMap is in force.
#pragma once

#include <string>

namespace vyr {

struct DeclarationValueParams;

struct ExportHalfBoxes {
  std::string Currency, CurrencyRate;  // E16246Edit, E16248Edit
  // ETotalAmountEdit (16284) and the hidden TotalEY48Edit (16242), the
  // total without freight and insurance.
  std::string TotalAmount, TotalEY48;
  std::string PriceCondition, CheckAmount, Freight, Insurance;  // 16260, 16292, 16252, 16250
  std::string InsuranceCurrency, InsuranceValue;                // ECurrencyEdit, EValueEdit
  std::string PlusFee, MinusFee;                                // 16254, 16256
  std::string MRatio, PPercent;                                 // E10004Edit, E10003Edit
  std::string FOB, NTFOB;                                       // E16294Edit, E16244Edit
  bool FOBIncludeFI = false, ExportIPay = false, IsExecPlus = true;
  // Shown by the export declaration's own dialog only: the trade promotion
  // fee and the total (EY61, EY62), "Free of charge" for the FOB (EZ53) and
  // the promotion fee item by item (EZ95).
  std::string ServiceFee, TaxTotal;
  bool PrintFOC = false, PromotionFeeByItems = false;
  // The fee item by item is offered only where the item body carries it.
  bool PromotionFeeByItemsShown = true;
};

// Fills the boxes from the parameters: the FOB boxes only above 0; the hidden
// total takes the invoice total, the shown one the total of 16284 while
// freight and insurance are added to it and the invoice total otherwise.
void FillExportBoxes(const DeclarationValueParams& params, ExportHalfBoxes& boxes);

// True while freight and insurance are added to the invoice total, the
// price condition is FOB, FAS, CFR or C&I and freight or insurance is above 0.
bool ExportAddsFreightOrInsurance(const ExportHalfBoxes& boxes);

// Reads the export boxes into the parameters. The invoice total (16242)
// takes the hidden total while ExportAddsFreightOrInsurance holds, the shown
// total otherwise; 16284 always takes the shown total.
void ReadExportBoxes(const ExportHalfBoxes& boxes, DeclarationValueParams& params);

// The invoice totals refilled from the body total while freight and
// insurance are added: body + plus fee (0 for EXW) - minus fee for the hidden
// total; with freight or insurance added, CFR adds the insurance, C&I the
// freight, FOB and FAS both. Texts are currency + number in the mode, empty
// for 0 or less.
void RefillExportTotals(ExportHalfBoxes& boxes, double bodyTotal, int mode);

// An export amount box left by the user: above 0 the export currency + the
// number in the mode; "NIL" when it says NIL; "0" for freight and insurance
// typed as "0" (typedZeroKeeps); otherwise empty.
std::string FormatExportAmountBox(const std::string& text, const std::string& currency, int mode,
                                  bool typedZeroKeeps);

}  // namespace vyr
