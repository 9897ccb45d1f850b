/*
 * Moves value texts between the header fields of a declaration and the program's global settings.
 * A field is given by number or by role code; the code form looks the number up in Global.Roles
 * and calls the number form, where 0 or less reads as empty text. ReadSharedValueFields fills
 * Global.ValueParams and may change Global.ValueSwitches, so it has to run again when another
 * declaration is to be used. WriteValueField works the other way and lets the caller's ZeroText
 * rule decide what becomes of an empty or "0" text.
 */
#include "common/declaration/ValueFieldAccess.h"

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/CombinedFieldMap.h"
#include "common/declaration/ImportValues.h"
#include "common/text/QuantityTexts.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

ValueEntryAccess::ValueEntryAccess(DataSet* given, bool write) {
  // A table handed in stays the caller's: owned_ remains null, so the destructor leaves it open.
  if (given) {
    entry_ = given;
    return;
  }
  owned_ = std::make_unique<Table>("Entry", Global.WorkDataPath);
  if (!write) owned_->SetOpenMode(OpenMode::ReadOnly);
  owned_->Open();
  entry_ = owned_.get();
}

ValueEntryAccess::~ValueEntryAccess() {
  if (owned_) owned_->Close();
}

int ValueRole(const char* code) { return Global.Roles.EntryField(code); }

std::string ReadValueText(DataSet& entry, int entryNo) {
  return entryNo > 0 ? ReadEntryField(entry, entryNo) : std::string();
}
std::string ReadValueText(DataSet& entry, const char* code) { return ReadValueText(entry, ValueRole(code)); }
bool ReadValueFlag(DataSet& entry, int entryNo) {
  // Blanks and case do not matter, so " y " is true; an empty field is false.
  return Big5UpperCase(Trim(ReadValueText(entry, entryNo))) == "Y";
}
bool ReadValueFlag(DataSet& entry, const char* code) { return ReadValueFlag(entry, ValueRole(code)); }

void ReadSharedValueFields(DataSet& entry) {
  DeclarationValueParams& p = Global.ValueParams;
  DeclarationValueSwitches& s = Global.ValueSwitches;
  const DeclarationValueFieldNumbers& map = DeclarationValueFields();
  // Has to come before the harbour fee below, which depends on this flag.
  p.NoAutoCompute = ReadValueFlag(entry, "EZ29");
  p.Currency = ReadValueText(entry, "EY00");
  p.ExchangeRate = ReadValueText(entry, "EY01");
  p.Freight = ReadValueText(entry, "EY02");
  p.Insurance = ReadValueText(entry, "EY03");
  p.TradeTerms = ReadValueText(entry, "EY24");
  p.NetWeight = ReadValueText(entry, "EY21");
  // Only a blank net weight is filled in. A stored "0" is not blank and stays, and a packed weight
  // that is not above 0 is not taken over.
  if (s.AutoCopyNetWeight && Trim(p.NetWeight).empty()) {
    const std::string packed = ReadValueText(entry, "EY12");
    if (ValueNumber(packed) > 0) p.NetWeight = packed;
  }
  p.ForeignDecimals = ReadValueText(entry, "EY97");
  p.NTDecimals = ReadValueText(entry, "EZ33");
  p.AddedCharges = ReadValueText(entry, "EY25");
  p.DeductedCharges = ReadValueText(entry, "EY26");
  p.DeclarationType = ReadValueText(entry, "EY27");
  p.TotalAmount = ReadValueText(entry, "EY48");
  p.FOB = ReadValueText(entry, "EY09");
  p.HarbourFee = p.NoAutoCompute ? ReadValueText(entry, "EY60") : std::string();
  p.PromotionFee = ReadValueText(entry, "EY61");
  p.TaxTotal = ReadValueText(entry, "EY62");
  p.InsuranceCurrency = ReadValueText(entry, map.InsuranceCurrency);
  p.InsuranceAmount = ReadValueText(entry, map.InsuranceAmount);
  p.ContainerCount = ReadValueText(entry, 10857);
  p.CheckNetWeight = ReadValueText(entry, 10897);
  p.ApportionNetWeight = ReadValueFlag(entry, "EY82");
  const std::string harbour = Big5UpperCase(Trim(ReadValueText(entry, "EY91")));
  // Any other content, including an empty field, leaves FI22 as it was before the call.
  if (harbour == "Y" || harbour == "N") s.FI22 = harbour == "Y";
}

void WriteValueField(DataSet& entry, int entryNo, const std::string& text, ZeroText rule) {
  if (entryNo <= 0) return;
  const std::string trimmed = Trim(text);
  // Only the exact text "0" counts as zero; "0.00" passes by the switch and is written as typed.
  if (trimmed.empty() || trimmed == "0") {
    switch (rule) {
      case ZeroText::Empty: WriteEntryField(entry, entryNo, ""); return;
      case ZeroText::Zero: WriteEntryField(entry, entryNo, "0"); return;
      case ZeroText::Freight:
        // A stored "0" survives an empty text here, so a freight of zero once entered is not
        // blanked by a later empty value.
        if (trimmed == "0")
          WriteEntryField(entry, entryNo, "0");
        else if (Trim(ReadEntryField(entry, entryNo)) != "0")
          WriteEntryField(entry, entryNo, "");
        return;
    }
  }
  WriteEntryField(entry, entryNo, text);
}

double AmountUnlessDashed(const std::string& text) {
  std::string prefix, suffix;
  double number = 0;
  SplitNumberText(text, prefix, number, suffix);
  prefix = TrimRight(prefix);
  // Blanks between the dash and the number are already cut, so a prefix "- " gives 0 just as "-"
  // does. An empty prefix gives the number itself.
  return !prefix.empty() && prefix.back() == '-' ? 0 : number;
}

}  // namespace vyr
