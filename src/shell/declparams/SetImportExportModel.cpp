/*
 * Runs the parameters dialog of an import, export or combined declaration. Loading takes header
 * fields through Global.ValueParams into the Import, Export and Taxes boxes; an edit goes back
 * into the parameters, is computed there and returns to the boxes; OK saves to the header. Create
 * comes first, then Show, then the handlers, with Accept or Cancel last. An export declaration
 * keeps its date, type and decimals in the Import boxes too. Both halves share Global.ValueParams
 * and the current field map, so export work switches the map and the main one is restored
 * afterwards. Guards keep one recomputation from starting inside another.
 */
#include "shell/declparams/SetImportExportModel.h"

#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/declaration/CombinedFieldMap.h"
#include "common/declaration/DeclarationValueUtils.h"
#include "common/declaration/ExchangeRates.h"
#include "common/declaration/ExportValues.h"
#include "common/declaration/ImportValues.h"
#include "common/declaration/ValueFieldAccess.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/system/SettingsFiles.h"
#include "common/text/NumberTexts.h"
#include "common/text/RoundingModes.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/declparams/DeclParamHooks.h"
#include "shell/declparams/DeclParamTexts.h"
#include "shell/declparams/DeclTypeService.h"

namespace vyr {

namespace {

std::string UpperTrim(const std::string& text) { return Big5UpperCase(Trim(text)); }

// The parameter is the definition's field number and is stored even when the switch is off, so
// callers test the switch first.
void ReadSwitch(const char* code, bool& on, int* param = nullptr) {
  const FieldDefNo def = GetFieldDefNo(code);
  on = IsFormulaActive(def.DoIt, code);
  if (param) *param = def.FieldNo;
}

// Compares text, not value: "nil" and " 0 " match, while an empty box and "0.00" do not.
bool IsNilOrZero(const std::string& text) {
  const std::string t = UpperTrim(text);
  return t == "NIL" || t == "0";
}

// FI64's special insurance rule: for the conditions it names, an empty
// insurance is declared as "0".
bool InsuranceZeroByFI64(const std::string& condition, int param, bool cfrParams123) {
  // CFR has two parameter sets: the import box passes true and the export box false. With
  // parameter 1 an empty CFR insurance becomes "0" on import only, with 2 on export only, with 3
  // or 9 on both.
  const bool cfr = condition == "CFR" && (cfrParams123 ? (param == 1 || param == 3 || param == 9)
                                                       : (param == 2 || param == 3 || param == 9));
  const bool fob = (condition == "FOB" || condition == "FAS") && (param == 6 || param == 9);
  return cfr || fob;
}

// A valid date text in the display form; false leaves the text as typed.
bool RewriteDate(std::string& text) {
  TDateTime date = 0;
  if (Trim(text).empty() || !ParseDateText(text, date)) return false;
  text = DateToDisplayText(date);
  return true;
}

}  // namespace

// The combined type is tested first, so it gives both halves whatever ieType says. No value comes
// back when neither the type nor "I" or "E" decides.
std::optional<DeclHalves> DeclarationParameterHalves(const std::string& ieType, const std::string& declType) {
  if (IsCombinedIEDeclType(declType)) return DeclHalves::Both;
  if (ieType == "I") return DeclHalves::Import;
  if (ieType == "E") return DeclHalves::Export;
  return std::nullopt;
}

// False only while FI06 is active with parameter 300 or 310. The result is handed to the import
// save, which also drops it when automatic computation is off.
bool SetImportExportModel::FI06Flag() const {
  return !(Switches.FI06 && (Switches.FI06Param == 300 || Switches.FI06Param == 310));
}

// Only the combined declaration has a separate map for its export half; a plain export declaration
// stays on the main map.
void SetImportExportModel::UseExportFields() const {
  if (Halves == DeclHalves::Both) UseExportHalfFieldMap();
}

// The date is taken from Import.AppDate for export currencies too, which works because loading an
// export declaration fills that box. An empty result means no currency or no rate, and callers
// that own a rate box then leave it alone.
std::string SetImportExportModel::Rate(const std::string& currency, const std::string& ieType) const {
  if (Trim(currency).empty()) return {};
  try {
    return LookupExchangeRate(Import.AppDate, ieType, currency);
  } catch (const DbError&) {
    // Without a rate the box keeps its text.
    return {};
  }
}

void SetImportExportModel::Create() {
  Global.ValueSwitches.SmallPromotionFee = IsYesText(ReadWorkEntryField(10935));
  Global.ValueParamsDialogFilled = false;
  Global.ValueSwitches.HolidayWarningPending = false;
  DeclNo = Trim(ReadWorkEntryField(ValueRole("EY39")));
}

// Reads the switches first, since loading and computing depend on them, then loads the halves the
// declaration has. Halves must be set before this call.
void SetImportExportModel::Show() {
  // A file held read-only (also set so in its slot, or read-only itself)
  // shows its parameters and takes nothing.
  CanEdit = ConfirmEditOfSentData() && !SlotHeldReadOnly(Global.CurrentSlot);
  PriceConditionChanged = CurrencyChanged = false;
  // The header's harbour and trade fee marks override FI22 and FI27 of the
  // master form for one data file only: every showing starts from the form.
  ReadValueSwitches();
  ReadSwitch("FM04", Switches.FM04);
  ReadSwitch("FM49", Switches.FM49);
  ReadSwitch("FI06", Switches.FI06, &Switches.FI06Param);
  ReadSwitch("FI24", Switches.FI24);
  ReadSwitch("FI25", Switches.FI25);
  ReadSwitch("FI32", Switches.FI32);
  ReadSwitch("FI64", Switches.FI64, &Switches.FI64Param);
  ReadSwitch("FI66", Switches.FI66);
  // Both are remembered as they were at opening: Cancel puts field 10906 back, and Accept compares
  // the bill-of-lading switch to see whether the setting needs writing.
  includeFIAtShow_ = ReadWorkEntryField(10906);
  usageAWBAtShow_ = Global.ValueSwitches.UsageAWBFreight;
  if (Halves != DeclHalves::Export) LoadImportHalf();
  if (Halves != DeclHalves::Import) LoadExportHalf();
  // Loading the export half of a combined declaration leaves the export map in force.
  UseMainFieldMap();
  Global.ValueParamsDialogFilled = true;
  // The first values are shown without a word about the Holiday table; the
  // first recomputation the user causes may say it is missing or outdated.
  Global.ValueSwitches.HolidayWarningPending = true;
}

// Fills the boxes with the guard down, so a recomputation requested meanwhile returns at once and
// cannot read half-filled boxes back into the parameters. The closing recomputation then brings
// the boxes in line with the computed results.
void SetImportExportModel::LoadImportHalf() {
  UseMainFieldMap();
  TypeName.clear();
  importGuard_ = false;
  LoadImportValueFields();
  if (!Global.ValueParams.NoAutoCompute) ComputeImportValues(false);
  FillImportBoxes(Global.ValueParams, Import);
  // Only the import declaration's own dialog has the tax boxes; the combined one leaves Taxes
  // untouched here and in the reads below.
  if (Halves == DeclHalves::Import) FillImportTaxBoxes(Global.ValueParams, Taxes);
  importGuard_ = true;
  RecomputeImport();
}

// Takes the boxes into the parameters, computes, and writes the results back to the boxes. The
// trigger names the box being typed in, which is passed on so that the text under the cursor is
// not replaced. That box is marked, and ValueBoxLeft settles it later.
void SetImportExportModel::RecomputeImport(const std::string& trigger) {
  if (!importGuard_) return;
  importGuard_ = false;
  if (!trigger.empty()) marked_.insert(trigger);
  ReadImportHalf();
  // Without automatic computation the typed values make the round trip uncomputed.
  if (!Import.NoCalculate) ComputeImportValues(false);
  WriteBackImportResults(Global.ValueParams, Import, trigger);
  if (Halves == DeclHalves::Import) {
    WriteBackImportTaxes(Global.ValueParams, Taxes, trigger);
    // The import declaration shows a FOB or dutiable value it has none of as 0.
    for (std::string* box : {&Import.Edit1, &Import.Edit4})
      if (Trim(*box).empty()) *box = "0";
  }
  importGuard_ = true;
}

void SetImportExportModel::ValueBoxLeft(const std::string& name) {
  // Only a box that triggered a recomputation since it was last left needs another. This one has
  // no trigger, so the box itself now takes its value too.
  if (marked_.erase(name) > 0) RecomputeImport();
}

void SetImportExportModel::ReadImportHalf() {
  ReadImportBoxes(Import, Global.ValueParams);
  if (Halves == DeclHalves::Import) ReadImportTaxBoxes(Taxes, Global.ValueParams);
}

// Loads the export boxes and, for an export declaration, the Import boxes it shares. Only the
// export declaration recomputes here; in the combined dialog the caller decides that. The guard is
// up again on return, which matters to a recomputation that reaches this through SumTotal.
void SetImportExportModel::LoadExportHalf() {
  UseExportFields();
  exportGuard_ = false;
  LoadExportValueFields();
  const DeclarationValueParams& p = Global.ValueParams;
  FillExportBoxes(p, Export);
  Export.ExportIPay = IsYesText(ReadWorkEntryField(10856));
  if (Halves == DeclHalves::Export) {
    // The boxes an export declaration shares with the import half.
    Import.AppDate = p.DeclarationDate;
    Import.AppType = p.DeclarationType;
    Import.Decimals = p.ForeignDecimals;
    Import.TWDDecimals = p.NTDecimals;
    Import.NoCalculate = p.NoAutoCompute;
    Import.CalNetWeight = p.ApportionNetWeight;
    Import.TotalNetWeight = p.NetWeight;
    Import.CheckNetWeight = p.CheckNetWeight;
    Import.ContainerNo = p.ContainerCount;
    // The bill-of-lading freight is read only while it is in use.
    if (Global.ValueSwitches.UsageAWBFreight) {
      Import.AWBFreight = p.ExportBLFreight;
      Import.AWBCurrency = p.ExportBLCurrency;
      Import.AWBCurrencyRate = p.ExportBLRate;
    }
    Export.IsExecPlus = p.ApplyCharges;
    Export.PromotionFeeByItemsShown = ItemsCarryPromotionFee(p.DeclarationType);
    // A box that is not shown must not stay ticked, since the promotion fee handlers test it when
    // they choose between summing and recomputing.
    if (!Export.PromotionFeeByItemsShown) Export.PromotionFeeByItems = false;
    // The combined declaration sums its body when the total is still empty;
    // an export declaration leaves that to the sum button.
    autoSum_ = false;
  }
  exportGuard_ = true;
  if (Halves == DeclHalves::Export) RecomputeExport();
}

// The mirror of LoadExportHalf: what that fills from the parameters goes back here under the same
// conditions. While the bill-of-lading freight is not in use its boxes were never loaded, so
// reading them would overwrite the stored values.
void SetImportExportModel::ReadExportHalf() {
  DeclarationValueParams& p = Global.ValueParams;
  ReadExportBoxes(Export, p);
  p.DeclarationDate = Import.AppDate;
  p.DeclarationType = Import.AppType;
  p.NoAutoCompute = Import.NoCalculate;
  p.ApportionNetWeight = Import.CalNetWeight;
  p.NetWeight = Import.TotalNetWeight;
  p.ContainerCount = Import.ContainerNo;
  p.CheckNetWeight = Import.CheckNetWeight;
  if (Global.ValueSwitches.UsageAWBFreight) {
    p.ExportBLFreight = Import.AWBFreight;
    p.ExportBLCurrency = Import.AWBCurrency;
    p.ExportBLRate = Import.AWBCurrencyRate;
  }
  // The combined dialog leaves these parameters alone here, as its export load did not fill the
  // boxes from them.
  if (Halves == DeclHalves::Export) {
    p.ForeignDecimals = Import.Decimals;
    p.NTDecimals = Import.TWDDecimals;
    p.PrintFOC = Export.PrintFOC;
    // A hidden box keeps the header's choice.
    if (Export.PromotionFeeByItemsShown) p.PromotionFeeByItems = Export.PromotionFeeByItems;
  }
}

// Reads the boxes, computes the FOB values and shows them. When the FOB includes freight and
// insurance, the totals are first refilled from the invoice total of the body. The main field map
// is in force on return, so a caller still working on export fields has to switch again.
void SetImportExportModel::RecomputeExport() {
  if (!exportGuard_) return;
  exportGuard_ = false;
  UseExportFields();
  ReadExportHalf();
  DeclarationValueParams& p = Global.ValueParams;
  const bool own = Halves == DeclHalves::Export;
  // With automatic computation off the typed FOB values are taken as they are, and an export
  // declaration's fee and tax total likewise.
  if (Import.NoCalculate) {
    p.FOB = Export.FOB;
    p.NTFOB = Export.NTFOB;
    if (own) {
      p.PromotionFee = Export.ServiceFee;
      p.TaxTotal = Export.TaxTotal;
    }
  } else {
    if (Export.FOBIncludeFI) {
      const auto bodyTotal = [] {
        return BoxNumber(ReadWorkEntryField(DeclarationValueFields().InvoiceTotal));
      };
      double body = bodyTotal();
      // An empty total is summed from the items once. If it is still not above 0 afterwards,
      // autoSum_ goes off so that later edits do not repeat the sum in vain.
      if (body <= 0 && autoSum_ && CanEdit) {
        SumTotal(false, true);
        // SumTotal reloads the export half, which raises the guard, and ends by setting the field
        // map; both are put back to what this computation needs.
        exportGuard_ = false;
        UseExportFields();
        body = bodyTotal();
        if (body <= 0) autoSum_ = false;
      }
      RefillExportTotals(Export, body, ForeignMode());
      // The refill changed the Export boxes, so the parameters have to take them again before the
      // FOB is computed.
      ReadExportHalf();
    }
    ComputeExportFOB(false);
    // A result of 0 does not wipe the box: a typed FOB of 500 stays when nothing could be
    // computed.
    if (BoxNumber(p.FOB) > 0) Export.FOB = p.FOB;
    if (BoxNumber(p.NTFOB) > 0) Export.NTFOB = p.NTFOB;
    if (own) {
      Export.ServiceFee = Global.ValueSwitches.FI27 ? p.PromotionFee : std::string();
      Export.TaxTotal = p.TaxTotal;
    }
  }
  exportGuard_ = true;
  UseMainFieldMap();
}

// Insurance is left out on purpose of callers: after a currency change it is worked out again, and
// DecimalsChosen formats it itself.
void SetImportExportModel::ReformatImportAmounts() {
  const int mode = ForeignMode();
  const std::string& c = Import.Currency;
  Import.DocAddValue = FormatCurrencyBox(Import.DocAddValue, c, mode, "");
  Import.DocMinusValue = FormatCurrencyBox(Import.DocMinusValue, c, mode, "");
  for (std::string* fee : {&Import.AppPlusFee, &Import.AppMinusFee, &Import.Plus3, &Import.Minus3})
    *fee = FormatCurrencyBox(*fee, c, mode, "0");
  Import.Freight = FormatCurrencyBox(Import.Freight, c, mode, "0");
}

// The rate is replaced before anything is formatted or converted, because insurance and fees are
// converted with it. textAtEntry is the text the box had when it was entered and serves only to
// notice a change that Accept passes on to the items.
void SetImportExportModel::CurrencyLeft(const std::string& textAtEntry) {
  Import.Currency = UpperTrim(Import.Currency);
  const std::string rate = Rate(Import.Currency, "I");
  if (!rate.empty()) Import.CurrencyRate = rate;
  ReformatImportAmounts();
  RecomputeImport();
  if (Switches.FI25 && Import.Currency != textAtEntry) CurrencyChanged = true;
  if (Import.FixInsurance)
    FixedInsuranceChanged(false);
  else if (Import.UseCheckAmount)
    InsuranceInputsChanged();
  // The extra fees are converted last, into the new currency.
  PlusFeeLeft();
  MinusFeeLeft();
}

void SetImportExportModel::AWBCurrencyLeft() {
  Import.AWBCurrency = UpperTrim(Import.AWBCurrency);
  // An export declaration looks up the export rate; the import and the combined one use the import
  // rate.
  const std::string rate = Rate(Import.AWBCurrency, Halves == DeclHalves::Export ? "E" : "I");
  if (!rate.empty()) Import.AWBCurrencyRate = rate;
  AWBFreightLeft();
}

void SetImportExportModel::AWBFreightLeft() {
  Import.AWBFreight = FormatCurrencyBox(Import.AWBFreight, Import.AWBCurrency, ForeignMode(), "");
  AWBFreightChanged();
}

// Turns the bill-of-lading freight into the declaration currency and puts it in the freight box,
// then recomputes. In the combined dialog it feeds the import freight only. An empty conversion
// leaves the freight as typed.
void SetImportExportModel::AWBFreightChanged(const std::string& trigger) {
  if (Halves == DeclHalves::Export) {
    // The export declaration's bill of lading feeds the export freight.
    if (!exportGuard_) return;
    const std::string freight =
        FreightFromBillOfLading(Import.AWBFreight, Import.AWBCurrency, Import.AWBCurrencyRate,
                                Export.Currency, Export.CurrencyRate, ForeignMode());
    if (!freight.empty()) Export.Freight = freight;
    RecomputeExport();
    return;
  }
  if (!importGuard_) return;
  const std::string freight =
      FreightFromBillOfLading(Import.AWBFreight, Import.AWBCurrency, Import.AWBCurrencyRate, Import.Currency,
                              Import.CurrencyRate, ForeignMode());
  if (!freight.empty()) {
    Import.Freight = freight;
    // Insurance may depend on the freight, so this path goes through it; it ends in the same
    // recomputation.
    InsuranceInputsChanged(trigger);
  } else {
    RecomputeImport(trigger);
  }
}

// Sets the insurance by one of three ways and recomputes. Insurance on the check amount comes
// first and replaces even a NIL; insurance on invoice and freight respects a typed NIL or 0 but
// fills an empty box; otherwise a positive amount, such as a fixed one, is only reformatted.
void SetImportExportModel::InsuranceInputsChanged(const std::string& trigger) {
  if (!importGuard_) return;
  const int mode = ForeignMode();
  if (!Import.FixInsurance && Import.UseCheckAmount) {
    // Insured on the amount checked against rather than invoice and freight.
    Import.Insurance =
        InsuranceFromRate(Import.CheckAmount, "0", Import.InsuranceRate, Import.Currency, mode);
  } else if (!Import.FixInsurance && !IsNilOrZero(Import.Insurance)) {
    Import.Insurance =
        InsuranceFromRate(Import.TotalAmount, Import.Freight, Import.InsuranceRate, Import.Currency, mode);
  } else if (BoxNumber(Import.Insurance) > 0) {
    Import.Insurance = FormatCurrencyBox(Import.Insurance, Import.Currency, mode, "0");
  }
  RecomputeImport(trigger);
}

// Converts a fixed insurance from its own currency into the declaration currency. The conversion
// needs both currencies, an amount and a declaration rate other than 0; without them the insurance
// keeps its text. It ends in InsuranceInputsChanged in either case, so switching the fixed
// insurance off brings the rate back into use.
void SetImportExportModel::FixedInsuranceChanged(bool fromBox) {
  Import.InsuranceCurrency = UpperTrim(Import.InsuranceCurrency);
  if (Import.FixInsurance) {
    // The combined declaration converts only an insurance that is declared;
    // the import declaration converts whatever the box holds.
    const bool declared = Halves == DeclHalves::Import || !IsNilOrZero(Import.Insurance);
    if (declared && !Import.InsuranceCurrency.empty() && !Trim(Import.InsuranceValue).empty() &&
        !Trim(Import.Currency).empty() && BoxNumber(Import.CurrencyRate) != 0) {
      const std::string converted = ConvertAmountText(
          Import.InsuranceValue, Rate(Import.InsuranceCurrency, "I"), Import.CurrencyRate, ForeignMode());
      // The box carries the currency code before the amount: USD with a converted 120 gives
      // "USD120", which the call below then reformats.
      if (!converted.empty()) Import.Insurance = Import.Currency + converted;
    }
    if (fromBox && BoxNumber(Import.InsuranceValue) == 0 && BoxSaysNil(Import.InsuranceValue))
      Import.InsuranceValue = "NIL";
  }
  InsuranceInputsChanged();
}

void SetImportExportModel::FixInsuranceClicked(bool on) {
  Import.FixInsurance = on;
  FixedInsuranceChanged(false);
}

void SetImportExportModel::PlusOtherCurrencyClicked(bool on) {
  Import.PlusOtherCurrency = on;
  RecomputeImport();
}

// Writes the converted fee both to its own box and to the declared one. Any missing input returns
// before the boxes are touched and without a recomputation, so a fee typed by hand survives.
void SetImportExportModel::ConvertFee(const std::string& currency, const std::string& amount,
                                      std::string& fee, std::string& appFee) {
  if (!Import.PlusOtherCurrency || currency.empty() || amount.empty()) return;
  if (Trim(Import.Currency).empty() || BoxNumber(Import.CurrencyRate) == 0) return;
  fee = FeeBoxText(ConvertAmountText(amount, Rate(currency, "I"), Import.CurrencyRate, ForeignMode()),
                   Import.Currency);
  appFee = fee;
  RecomputeImport();
}

void SetImportExportModel::PlusFeeLeft() {
  // ConvertFee tests these for emptiness without trimming, so blanks have to go first.
  Import.Plus1 = Trim(Import.Plus1);
  Import.Plus2 = Trim(Import.Plus2);
  ConvertFee(Import.Plus1, Import.Plus2, Import.Plus3, Import.AppPlusFee);
}

void SetImportExportModel::MinusFeeLeft() {
  Import.Minus1 = Trim(Import.Minus1);
  Import.Minus2 = Trim(Import.Minus2);
  ConvertFee(Import.Minus1, Import.Minus2, Import.Minus3, Import.AppMinusFee);
}

void SetImportExportModel::PriceConditionLeft(const std::string& textAtEntry) {
  Import.PriceCondition = UpperTrim(Import.PriceCondition);
  // The mark is only ever raised during a showing. Going from FOB to CIF and back to FOB leaves it
  // set, and Accept then writes FOB to the items.
  if (Switches.FI24 && Import.PriceCondition != textAtEntry) PriceConditionChanged = true;
  if (Switches.FI64 && InsuranceZeroByFI64(Import.PriceCondition, Switches.FI64Param, true) &&
      Trim(Import.Insurance).empty())
    Import.Insurance = "0";
}

void SetImportExportModel::AppTypeLeft(const std::string& textAtEntry) {
  // An unchanged type does nothing, so merely passing through the box does not repeat the message
  // below.
  if (Import.AppType == textAtEntry) return;
  Import.AppType = UpperTrim(Import.AppType);
  ApplyDeclTypeService(Import.AppType, FindDeclType(Import.AppType, Halves == DeclHalves::Export ? "E" : "I"),
                       TypeName, Global.ValueSwitches.FI27);
  // The combined type has a dialog of its own: F3 opens it the next time.
  if (Halves != DeclHalves::Both && IsCombinedIEDeclType(Import.AppType))
    ShowMessageBox(Utf8ToBig5("要改成 進出口合一 報單，\r\n需先結束目前的 F3 畫面，\r\n並再次進入 F3 畫面。"),
                   mtInformation, mbOK);
}

// The rate comes first, then the amounts are formatted for the new currency, then the export half
// is computed from them.
void SetImportExportModel::ExportCurrencyLeft() {
  Export.Currency = UpperTrim(Export.Currency);
  const std::string rate = Rate(Export.Currency, "E");
  if (!rate.empty()) Export.CurrencyRate = rate;
  const int mode = ForeignMode();
  Export.CheckAmount = FormatExportAmountBox(Export.CheckAmount, Export.Currency, mode, false);
  Export.Freight = FormatExportAmountBox(Export.Freight, Export.Currency, mode, true);
  Export.Insurance = FormatExportAmountBox(Export.Insurance, Export.Currency, mode, true);
  Export.PlusFee = FormatExportAmountBox(Export.PlusFee, Export.Currency, mode, false);
  Export.MinusFee = FormatExportAmountBox(Export.MinusFee, Export.Currency, mode, false);
  RecomputeExport();
  // The bill-of-lading freight is converted into the new currency.
  if (Halves == DeclHalves::Export && Global.ValueSwitches.UsageAWBFreight) AWBFreightChanged();
}

void SetImportExportModel::ExportPriceConditionLeft() {
  Export.PriceCondition = UpperTrim(Export.PriceCondition);
  if (Switches.FI64 && InsuranceZeroByFI64(Export.PriceCondition, Switches.FI64Param, false) &&
      Trim(Export.Insurance).empty())
    Export.Insurance = "0";
}

void SetImportExportModel::AppDateLeft() {
  // The currency boxes take the rate of the new date; a date without one
  // keeps the rate typed.
  if (!RewriteDate(Import.AppDate)) return;
  // The box's own text is passed as the text at entry, so a new date never counts as a change of
  // currency for the items.
  if (Halves != DeclHalves::Export) CurrencyLeft(Import.Currency);
  if (Halves != DeclHalves::Import) ExportCurrencyLeft();
  AWBCurrencyLeft();
}

void SetImportExportModel::AppDateEntered() {
  // Only an empty box is given today's date, in the ROC calendar.
  if (Trim(Import.AppDate).empty()) Import.AppDate = FormatROCDate("eee/mm/dd", Today());
}

void SetImportExportModel::ImportDateLeft() {
  if (RewriteDate(Import.ImportDate)) RecomputeImport();
}

// Unlike the import date, this one is only rewritten for display and starts no computation.
void SetImportExportModel::ExportDateLeft() { RewriteDate(Import.ExportDate); }

void SetImportExportModel::DecimalsChosen() {
  const int mode = ForeignMode();
  const std::string& c = Import.Currency;
  // The check amount, insurance and bill-of-lading freight are not covered by
  // ReformatImportAmounts, so they are formatted here.
  Import.CheckAmount = FormatCurrencyBox(Import.CheckAmount, c, mode, "");
  ReformatImportAmounts();
  Import.Insurance = FormatCurrencyBox(Import.Insurance, c, mode, "0");
  Import.AWBFreight = FormatCurrencyBox(Import.AWBFreight, Import.AWBCurrency, mode, "");
  RecomputeExport();
}

void SetImportExportModel::TWDDecimalsChosen() {
  RecomputeImport();
  RecomputeExport();
}

// A typed NIL or 0 is carried over as the declared insurance itself. Any other amount is converted
// when both currencies and a rate other than 0 are there; otherwise the insurance keeps its value
// and is only reformatted.
void SetImportExportModel::ExportInsuranceCurrencyLeft(bool fromValueBox) {
  Export.InsuranceCurrency = UpperTrim(Export.InsuranceCurrency);
  const int mode = ForeignMode();
  if (IsNilOrZero(Export.InsuranceValue)) {
    Export.Insurance = UpperTrim(Export.InsuranceValue);
  } else if (!Export.InsuranceCurrency.empty() && !Trim(Export.InsuranceValue).empty() &&
             !Trim(Export.Currency).empty() && BoxNumber(Export.CurrencyRate) != 0) {
    const std::string converted = ConvertAmountText(
        Export.InsuranceValue, Rate(Export.InsuranceCurrency, Global.IEType), Export.CurrencyRate, mode);
    if (!converted.empty()) Export.Insurance = converted;
  }
  if (fromValueBox && BoxNumber(Export.InsuranceValue) == 0 && BoxSaysNil(Export.InsuranceValue))
    Export.InsuranceValue = "NIL";
  Export.Insurance = FormatExportAmountBox(Export.Insurance, Export.Currency, mode, true);
  RecomputeExport();
}

namespace {

// The decimals mode of an item field under the field map in force.
int ItemFieldMode(const char* code) {
  return DecimalCodeToNumberMode(ReadItemFieldDecimalCode(Global.Roles.BodyField(code)));
}

}  // namespace

// The box is recognised by its address, so callers must pass the member of Export itself; a copy
// would lose the special treatment of FOB, freight and insurance.
void SetImportExportModel::ExportAmountLeft(std::string& box) {
  int mode = ForeignMode();
  // Mode 0 from the dialog leaves the choice to the decimals of the item field.
  if (&box == &Export.FOB && mode == 0) mode = ItemFieldMode("IV05");
  const bool keepsZero = &box == &Export.Freight || &box == &Export.Insurance;
  box = FormatExportAmountBox(box, Export.Currency, mode, keepsZero);
  RecomputeExport();
}

void SetImportExportModel::ExportNTFOBLeft() {
  int mode = TWDDecimalsMode(Import);
  if (mode == 0) mode = ItemFieldMode("IV28");
  const double value = BoxNumber(Export.NTFOB);
  // A value above 0 is formatted. Otherwise the box ends as NIL if it says so and empty if not.
  Export.NTFOB = value > 0 ? NumberToTextByMode(mode, false, value)
                           : (BoxSaysNil(Export.NTFOB) ? std::string("NIL") : std::string());
}

void SetImportExportModel::ExportInsuranceButton() {
  const std::string condition = UpperTrim(Export.PriceCondition);
  // Under any other price condition the button changes nothing.
  if (condition != "CIF" && condition != "C&F" && condition != "CFR") return;
  const double insurance =
      ExportInsuranceFromCheckAmount(Export.PriceCondition, BoxNumber(Export.CheckAmount));
  Export.Insurance = FormatExportAmountBox(FloatToPlainText(insurance), Export.Currency, ForeignMode(), true);
  RecomputeExport();
}

// The registry follows the dates and type of a declaration's own dialog; the
// combined one leaves it alone.
void SetImportExportModel::SaveImportHalf(bool flag) {
  ReadImportHalf();
  if (!Import.NoCalculate) ComputeImportValues(false);
  // The flag has no effect without automatic computation: it reaches the save as true only when
  // the values were just computed.
  SaveImportValueFields(nullptr, TypeName, Halves != DeclHalves::Both, flag && !Import.NoCalculate);
}

// Takes the boxes over and computes before saving, so the header gets values that match what was
// last typed.
void SetImportExportModel::SaveExportHalf() {
  ReadExportHalf();
  if (!Import.NoCalculate) ComputeExportFOB(false);
  SaveExportValueFields(nullptr, TypeName, Halves != DeclHalves::Both);
}

// The halves are saved before the extra dialog opens because they are loaded again from the header
// afterwards; edits not yet saved would be lost. That save stands even when the extra dialog is
// left without a result. The combined declaration saves and reloads only its import half.
void SetImportExportModel::InputExtraValue() {
  if (!CanEdit) return;
  const bool exportOnly = Halves == DeclHalves::Export;
  UseMainFieldMap();
  if (exportOnly)
    SaveExportHalf();
  else
    SaveImportHalf(FI06Flag());
  std::vector<std::string> lines;
  ReadWorkEntryLines(ValueRole("EZ42"), lines, true);
  if (!RunExtraValueDialog(lines, ForeignMode())) return;
  if (exportOnly) {
    LoadExportHalf();
  } else {
    LoadImportHalf();
    RecomputeImport();
  }
  UseMainFieldMap();
}

// Saves each half the declaration has, runs the item sum for it and loads it again.
// RecomputeExport calls this with forExportRecompute set, because it goes on with the computation
// itself and needs no second one from here.
void SetImportExportModel::SumTotal(bool pressed, bool forExportRecompute) {
  if (!CanEdit) return;
  // A declaration of one half sums also without the automatic computation;
  // the combined dialog's button is off then.
  if (Import.NoCalculate && Halves == DeclHalves::Both) return;
  // Both the declaration kind and the field map are changed below and have to be put back, as
  // callers go on relying on them.
  const std::string savedType = Global.IEType;
  const bool startedOnExport = Global.Roles.FieldMapMode == "E";
  if (SumPanel) SumPanel(true);
  if (Halves != DeclHalves::Import) {
    Global.IEType = "E";
    UseExportFields();
    ReadExportHalf();
    ComputeExportFOB(false);
    SaveExportValueFields(nullptr, TypeName, Halves != DeclHalves::Both);
    RunSumTotalItemBody("E", true, pressed);
    LoadExportHalf();
    // The combined load does not recompute by itself, unlike that of an export declaration.
    if (!forExportRecompute && Halves == DeclHalves::Both) RecomputeExport();
  }
  if (Halves != DeclHalves::Export) {
    Global.IEType = "I";
    UseMainFieldMap();
    ReadImportHalf();
    ComputeImportValues(false);
    SaveImportValueFields(nullptr, TypeName, Halves != DeclHalves::Both, FI06Flag());
    RunSumTotalItemBody("I", true, true);
    LoadImportHalf();
    RecomputeImport();
  }
  UseMainFieldMap();
  if (SumPanel) SumPanel(false);
  Global.IEType = savedType;
  // An automatic sum may have been started from export work, so it hands the export map back; a
  // pressed button ends on the main map.
  if (!pressed && startedOnExport) UseExportHalfFieldMap();
}

// Sums the items again when the changed option affects them, which also recomputes. Otherwise, or
// when read-only or without automatic computation, recomputing one half is enough.
void SetImportExportModel::AfterPromotionOption(bool sumAllowed) {
  if (sumAllowed && CanEdit && !Import.NoCalculate) {
    SumTotal(false);
    return;
  }
  if (Halves == DeclHalves::Export)
    RecomputeExport();
  else
    RecomputeImport();
}

void SetImportExportModel::PromotionFeeClicked(bool on) {
  // The switch follows the click even in a read-only file, where only the header stays unwritten.
  // An import declaration may always sum; the others only when the fee is on and taken by items.
  Global.ValueSwitches.FI27 = on;
  if (CanEdit) WriteWorkEntryField(ValueRole("EY92"), on ? "Y" : "N");
  AfterPromotionOption(Halves == DeclHalves::Import || (on && Export.PromotionFeeByItems));
}

void SetImportExportModel::SmallPromotionFeeClicked(bool on) {
  Global.ValueSwitches.SmallPromotionFee = on;
  if (CanEdit) WriteWorkEntryField(10935, on ? "Y" : "N");
  AfterPromotionOption(Halves == DeclHalves::Import ||
                       (Export.PromotionFeeByItems && Global.ValueSwitches.FI27));
}

void SetImportExportModel::PromotionFeeByItemsClicked(bool on) {
  Export.PromotionFeeByItems = on;
  if (CanEdit) WriteWorkEntryField(ValueRole("EZ95"), on ? "Y" : "N");
  AfterPromotionOption(on && Global.ValueSwitches.FI27);
}

// The choice is written to the header at once and does not wait for OK.
void SetImportExportModel::LateDaysByUserClicked(bool on) {
  Taxes.ByUser = on;
  if (CanEdit) WriteWorkEntryField(10859, on ? "Y" : "N");
  RecomputeImport();
}

// Puts back field 10906 alone, and only for an editable export declaration. Other header fields
// written while the dialog was open stay as they are.
void SetImportExportModel::Cancel() {
  if (Halves != DeclHalves::Export || !CanEdit) return;
  if (ReadWorkEntryField(10906) != includeFIAtShow_) WriteWorkEntryField(10906, includeFIAtShow_);
}

// Returns false and writes nothing for a read-only file. Otherwise the export half is saved first
// under its own field map, then the import half under the main one.
bool SetImportExportModel::Accept() {
  if (!CanEdit) return false;
  if (Halves != DeclHalves::Import) {
    UseExportFields();
    WriteEntryFieldIn(Global.WorkDataPath, ValueRole("EY09"), Export.FOB);
    WriteEntryFieldIn(Global.WorkDataPath, ValueRole("EY10"), Export.NTFOB);
    WriteEntryFieldIn(Global.WorkDataPath, 10856, Export.ExportIPay ? "Y" : "N");
    SaveExportHalf();
    UseMainFieldMap();
  }
  // The export dialog's bill-of-lading switch holds for the run at once and
  // is kept in the settings only by OK.
  if (Halves == DeclHalves::Export && Global.ValueSwitches.UsageAWBFreight != usageAWBAtShow_)
    WriteSystemINIBool("System", "UsageAWBFreight", Global.ValueSwitches.UsageAWBFreight);
  // What follows concerns the import boxes, which an export declaration has already saved as far
  // as it shares them.
  if (Halves == DeclHalves::Export) return true;

  for (std::string* fee : {&Import.Plus3, &Import.Minus3, &Import.AppPlusFee, &Import.AppMinusFee})
    *fee = FeeBoxOnOK(*fee);
  SaveImportHalf(FI06Flag());

  // The items take the new price condition or currency only when it was changed in this showing
  // and its switch is on; an item field without a name is passed over.
  if (Switches.FI24 && PriceConditionChanged) {
    const std::string field = Global.Roles.BodyField("IV61");
    if (!field.empty()) SetItemFieldForFormulaMode(field, Import.PriceCondition);
  }
  if (Switches.FI25 && CurrencyChanged) {
    const std::string field = Global.Roles.BodyField("IV62");
    if (!field.empty()) SetItemFieldForFormulaMode(field, Import.Currency);
  }
  return true;
}

}  // namespace vyr
