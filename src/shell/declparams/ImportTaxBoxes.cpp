/*
 * Moves the import declaration's duty, tax and fee texts between the parameter record and the
 * dialog's boxes. One table pairs boxes with parameters, and filling, reading and writing back
 * differ mainly in the small function they run over it. The special-duty box has no fixed
 * parameter: filling chooses one of three duties and stores the choice with the boxes, and later
 * calls follow it, so the boxes have to be filled before they are read.
 */
#include "shell/declparams/ImportTaxBoxes.h"

#include <utility>

#include "common/declaration/DeclarationValueParams.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The boxes by control name with the parameter each shows.
template <typename Boxes, typename Params, typename Fn>
void ForEachTaxBox(Boxes& b, Params& p, Fn&& fn) {
  // Follows b.Special as it stands, so the caller settles it before the walk; a stale choice would
  // pair Edit6 with another duty.
  std::string& special = b.Special == SpecialDutyShown::AntiDumping      ? p.AntiDumpingDuty
                         : b.Special == SpecialDutyShown::Countervailing ? p.CountervailingDuty
                                                                         : p.RetaliatoryDuty;
  const std::pair<const char*, std::pair<std::string*, std::string*>> boxes[] = {
      {"Edit5", {&b.Edit5, &p.ImportDuty}},
      {"Edit6", {&b.Edit6, &special}},
      {"Edit7", {&b.Edit7, &p.CommodityTax}},
      {"Edit8", {&b.Edit8, &p.BusinessTax}},
      {"Edit9", {&b.Edit9, &p.MonopolyProfit}},
      {"Edit10", {&b.Edit10, &p.TobaccoTax}},
      {"Edit11", {&b.Edit11, &p.WelfareSurcharge}},
      {"Edit12", {&b.Edit12, &p.AdditionalDuty}},
      {"Edit13", {&b.Edit13, &p.PromotionFee}},
      {"Edit14", {&b.Edit14, &p.TaxTotal}},
      {"Edit15", {&b.Edit15, &p.LateDays}},
      {"Edit16", {&b.Edit16, &p.LateFee}},
      {"Edit17", {&b.Edit17, &p.LatePaymentSurcharge}},
      {"Edit18", {&b.Edit18, &p.BusinessTaxBase}},
      {"Edit19", {&b.Edit19, &p.LatePaymentDays}},
      {"Edit20", {&b.Edit20, &p.SpecialTax}},
  };
  for (const auto& [name, pair] : boxes) fn(name, *pair.first, *pair.second);
}

}  // namespace

void FillImportTaxBoxes(const DeclarationValueParams& p, ImportTaxBoxes& b) {
  const bool anti = !Trim(p.AntiDumpingDuty).empty();
  const bool countervailing = !Trim(p.CountervailingDuty).empty();
  const bool retaliatory = !Trim(p.RetaliatoryDuty).empty();
  const std::string countervailingText = Utf8ToBig5("平衡稅：") + p.CountervailingDuty;
  const std::string retaliatoryText = Utf8ToBig5("報復關稅：") + p.RetaliatoryDuty;
  b.SpecialHint.clear();
  // Anti-dumping also wins when all three are blank. With 100, 50 and 20 in the order tested
  // above, the box shows 100 and the hint lists the 50 and the 20, joined by a slash.
  if (anti || (!countervailing && !retaliatory)) {
    b.Special = SpecialDutyShown::AntiDumping;
    b.SpecialCaption = Utf8ToBig5("反傾銷稅");
    if (countervailing) b.SpecialHint = countervailingText;
    if (retaliatory) b.SpecialHint += (b.SpecialHint.empty() ? "" : " / ") + retaliatoryText;
  } else if (countervailing) {
    b.Special = SpecialDutyShown::Countervailing;
    b.SpecialCaption = Utf8ToBig5("　平衡稅");
    if (retaliatory) b.SpecialHint = retaliatoryText;
  } else {
    b.Special = SpecialDutyShown::Retaliatory;
    b.SpecialCaption = Utf8ToBig5("報復關稅");
  }
  // The table needs writable parameters, so the walk runs on a copy.
  DeclarationValueParams copy = p;
  ForEachTaxBox(b, copy, [](const char*, std::string& box, std::string& value) { box = value; });
  b.CalDuty = p.ComputeBusinessTax;
  b.ByUser = p.LateDaysByHand;
  if (Trim(b.Edit5).empty()) b.Edit5 = "0";
  if (Trim(b.Edit14).empty()) b.Edit14 = "0";
}

void ReadImportTaxBoxes(const ImportTaxBoxes& boxes, DeclarationValueParams& p) {
  ImportTaxBoxes b = boxes;
  // Edit6 goes back only to the duty it shows; the other two keep their values in p.
  ForEachTaxBox(b, p, [](const char*, std::string& box, std::string& value) { value = box; });
  p.ComputeBusinessTax = b.CalDuty;
  p.LateDaysByHand = b.ByUser;
}

void WriteBackImportTaxes(const DeclarationValueParams& params, ImportTaxBoxes& b,
                          const std::string& trigger) {
  DeclarationValueParams p = params;
  ForEachTaxBox(b, p, [&trigger](const char* name, std::string& box, std::string& value) {
    if (trigger != name) box = value;
  });
  // Holds for the trigger as well: an Edit5 just cleared becomes "0" in the same pass.
  if (Trim(b.Edit5).empty()) b.Edit5 = "0";
  if (Trim(b.Edit14).empty()) b.Edit14 = "0";
}

}  // namespace vyr
