// The duties, taxes and fees of the import declaration's own parameters
// dialog as plain texts and switches. The combined import and export dialog
// does not show them; the import dialog reads them with the import half.
#pragma once

#include <string>

namespace vyr {

struct DeclarationValueParams;

// Which special duty the one special-duty box shows: the anti-dumping duty
// when there is one, else the countervailing duty, else the retaliatory duty.
enum class SpecialDutyShown { AntiDumping, Countervailing, Retaliatory };

struct ImportTaxBoxes {
  // Edit5 import duty, Edit6 the special duty, Edit7 commodity tax, Edit8
  // business tax, Edit9 monopoly profit, Edit10 tobacco and alcohol tax,
  // Edit11 health levy, Edit12 extra duty, Edit13 trade promotion fee,
  // Edit14 total, Edit15 late-declaration days, Edit16 late-declaration fee,
  // Edit17 late-payment fee, Edit18 business-tax base, Edit19 late-payment
  // days, Edit20 special goods and services tax.
  std::string Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16,
      Edit17, Edit18, Edit19, Edit20;
  SpecialDutyShown Special = SpecialDutyShown::AntiDumping;
  // The caption of the special-duty box and the other two duties as its hint.
  std::string SpecialCaption, SpecialHint;
  bool CalDuty = false, ByUser = false;
};

void FillImportTaxBoxes(const DeclarationValueParams& params, ImportTaxBoxes& boxes);
void ReadImportTaxBoxes(const ImportTaxBoxes& boxes, DeclarationValueParams& params);
// After a computation every box but the one that triggered it takes its
// value; the import duty and the total show "0" rather than nothing.
void WriteBackImportTaxes(const DeclarationValueParams& params, ImportTaxBoxes& boxes,
                          const std::string& trigger = {});

}  // namespace vyr
