// The decisions of the combined import and export declaration's data
// parameters dialog: loading both halves from the value parameters, the
// recomputes, the currency, freight, insurance and fee conversions, the
// declaration type, the sum total and OK. The form shows the boxes and
// calls these on its events; nothing here opens a window.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "shell/declparams/ExportHalfBoxes.h"
#include "shell/declparams/ImportHalfBoxes.h"
#include "shell/declparams/ImportTaxBoxes.h"

namespace vyr {

// The halves a dialog shows: the combined declaration ("TA") both, an import
// or an export declaration its own, on the header's main fields.
enum class DeclHalves { Both, Import, Export };

// The dialog of a declaration: the combined one for the type "TA", else the
// import or export one by the data file's import/export type; none for the
// other types.
std::optional<DeclHalves> DeclarationParameterHalves(const std::string& ieType, const std::string& declType);

// The master form's switches that the dialog reads.
struct DeclParamSwitches {
  bool FM04 = false, FM49 = false, FI06 = false, FI24 = false, FI25 = false, FI32 = false, FI64 = false,
       FI66 = false;
  int FI06Param = 0, FI64Param = 0;
};

class SetImportExportModel {
 public:
  DeclHalves Halves = DeclHalves::Both;
  // The import half; while only the export half is shown, its shared boxes
  // (dates, type, decimals, net weights, bill of lading, the switch of no
  // automatic computation) serve the export declaration.
  ImportHalfBoxes Import;
  ExportHalfBoxes Export;
  // Shown with the import half of an import declaration only.
  ImportTaxBoxes Taxes;
  DeclParamSwitches Switches;
  std::string TypeName;
  // The declaration number (EY39) shown in the heading.
  std::string DeclNo;
  bool PriceConditionChanged = false;
  bool CurrencyChanged = false;
  // OK, the sum total, the fee details and the option boxes may write the
  // header (the open data file may be changed); set on showing.
  bool CanEdit = true;
  // Shows (true) or hides the panel "...加 總 中..." around a sum total,
  // also one that a recompute of the export half starts by itself.
  std::function<void(bool shown)> SumPanel;

  // Creation: the small-promotion-fee switch from entry 10935; the
  // dialog-filled flag cleared.
  void Create();
  // Showing: the edit right, the switches, both halves loaded, the main
  // field map and the dialog-filled flag.
  void Show();
  void LoadImportHalf();
  void LoadExportHalf();
  // Reads the import boxes, computes unless told not to and writes the
  // results into the boxes but the one that triggered the recompute (named by
  // its control name), which is marked.
  void RecomputeImport(const std::string& trigger = {});
  // Edit1, Edit2 and Edit3 left after a change that marked them recompute
  // once more; the mark goes.
  void ValueBoxLeft(const std::string& name);
  void RecomputeExport();

  // Leave and change handlers of the import half.
  void CurrencyLeft(const std::string& textAtEntry);
  void AWBCurrencyLeft();
  void AWBFreightLeft();
  // Change handlers, run on every keystroke in their boxes: the rate and
  // bill-of-lading boxes convert the bill-of-lading freight; freight,
  // insurance rate and totals recompute the insurance.
  void AWBFreightChanged(const std::string& trigger = {});
  void InsuranceInputsChanged(const std::string& trigger = {});
  void FixedInsuranceChanged(bool fromBox);
  // The two check boxes of each pair mirror each other: FixICBox and
  // FixIICBox for the fixed insurance, PlusACBox and PlusBCBox for the fees
  // in other currencies (entry 10847).
  void FixInsuranceClicked(bool on);
  void PlusOtherCurrencyClicked(bool on);
  void PlusFeeLeft();
  void MinusFeeLeft();
  void PriceConditionLeft(const std::string& textAtEntry);
  void AppTypeLeft(const std::string& textAtEntry);
  // The declaration date: a valid date is rewritten in the display form and
  // the three currencies look their rates up again; a blank date takes today
  // (AppDateEntered, also the button "設報關日期為今天").
  void AppDateLeft();
  void AppDateEntered();
  // The import and foreign export dates are rewritten when valid; the import
  // date also recomputes.
  void ImportDateLeft();
  void ExportDateLeft();
  // A foreign decimals mode was chosen: the amount boxes are re-formatted and
  // the export half recomputed. A NT$ mode recomputes both halves.
  void DecimalsChosen();
  void TWDDecimalsChosen();

  // Leave handlers of the export half.
  void ExportCurrencyLeft();
  void ExportPriceConditionLeft();
  // An export amount box left (ETotalAmountEdit, E16292Edit, E16252Edit,
  // E16250Edit, E16254Edit, E16256Edit, E16294Edit); freight and insurance
  // keep a typed "0". The foreign FOB box under "不管" takes the decimals of
  // the item field IV05; the NT$ FOB box those of IV28.
  void ExportAmountLeft(std::string& box);
  void ExportNTFOBLeft();
  // The export insurance in another currency (ECurrencyEdit, EValueEdit).
  void ExportInsuranceCurrencyLeft(bool fromValueBox);
  // The button "計算 CIF / C&F 保險費".
  void ExportInsuranceButton();

  // The option boxes that write their header entry at once: the trade
  // promotion fee (EY92), a fee of 100 or less (10935), the late days typed
  // by the user (10859) and the fee item by item (EZ95). A file that may
  // not be changed keeps its header; the switch still applies.
  void PromotionFeeClicked(bool on);
  void SmallPromotionFeeClicked(bool on);
  void LateDaysByUserClicked(bool on);
  void PromotionFeeByItemsClicked(bool on);

  // The fee-details button: saves the half shown, opens the fee-details
  // dialog and reloads the half after OK; nothing without the edit right.
  void InputExtraValue();
  // The sum-total button (pressed true) or an automatic call; nothing
  // without the edit right.
  void SumTotal(bool pressed, bool forExportRecompute = false);
  // OK: writes the halves shown into the header entries; false, writing
  // nothing, without the edit right.
  bool Accept();
  // Cancel: the switch of freight and insurance added to the invoice total
  // (10906), which the sum and details buttons write, back to its value on
  // showing.
  void Cancel();

  // The flag passed to SaveImportValueFields: true unless FI06 is active
  // with the parameter 300 or 310.
  bool FI06Flag() const;

 private:
  bool importGuard_ = false;
  bool exportGuard_ = false;
  bool autoSum_ = true;
  std::string includeFIAtShow_;
  bool usageAWBAtShow_ = false;
  std::set<std::string> marked_;
  int ForeignMode() const { return ForeignDecimalsMode(Import); }
  std::string Rate(const std::string& currency, const std::string& ieType) const;
  void ReformatImportAmounts();
  void ConvertFee(const std::string& currency, const std::string& amount, std::string& fee,
                  std::string& appFee);
  void ReadExportHalf();
  void ReadImportHalf();
  void SaveImportHalf(bool flag);
  void SaveExportHalf();
  // The export half's fields: its own map in the combined declaration, the
  // main fields otherwise.
  void UseExportFields() const;
  // After an option box: the sum total when it applies, else a recompute.
  void AfterPromotionOption(bool sumAllowed);
};

}  // namespace vyr
