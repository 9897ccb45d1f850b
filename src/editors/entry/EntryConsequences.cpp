// What leaving an entry implies beyond the declaration values: the say-total
// unit switch, the insurance a price term leaves at nought, the freight the
// bill of lading gives in its own currency, the price term and currency the
// items take, the container note of the registry and the mandate remarks of
// the broker box.
#include "editors/entry/EntryConsequences.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/datafile/RoleFields.h"
#include "common/declaration/Containers.h"
#include "common/declaration/DeclarationValueParams.h"
#include "common/declaration/DeclarationValueUtils.h"
#include "common/declaration/MandateRemarks.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/Customers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/RoundingModes.h"
#include "common/text/Wording.h"
#include "editors/entry/EntryEditor.h"
#include "editors/entry/EntryLookups.h"
#include "editors/entry/RegistryMirror.h"
#include "editors/entry/SystemValues.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

void ConvertBLFreight(DeclarationValueParams& values, const std::string& foreignDecimals, bool keepBLText) {
  const int mode = DecimalTextToMode(Trim(foreignDecimals));
  std::string prefix, unit;
  double blFreight = 0;
  // The number is taken out before BLFreight is rewritten, since both the new text and the
  // conversion below need it.
  SplitNumberText(values.BLFreight, prefix, blFreight, unit);
  if (!keepBLText)
    values.BLFreight = blFreight != 0 ? values.BLCurrency + NumberToTextByMode(mode, false, blFreight) : "";
  // A missing or unreadable rate counts 0 and ends the conversion below, which also avoids
  // dividing by zero. The declaration's freight then keeps its old text, though the B/L text may
  // already be rewritten.
  const double rate = TextToFloatOrDefault(Trim(values.ExchangeRate), 0);
  const double blRate = TextToFloatOrDefault(Trim(values.BLRate), 0);
  if (blFreight == 0 || rate == 0 || blRate == 0) return;
  // Scaling by 100 before rounding keeps two decimals: 100 at a B/L rate of 32 and a rate of 30 is
  // 10666.67, rounded to 10667, so 106.67. A result of 0 or less does not replace the freight.
  const double freight = static_cast<double>(RoundHalfAway(blFreight * blRate / rate * 100)) / 100;
  if (freight > 0) values.Freight = values.Currency + NumberToTextByMode(mode, false, freight);
}

std::vector<std::string> PutRemarkLine(std::vector<std::string> remarks, const std::string& line) {
  using namespace literals;
  // The mandate lines go first, so a line that is itself a mandate line finds no predecessor to
  // replace and lands in front.
  std::erase_if(remarks, [](const std::string& remark) {
    return remark.rfind("長期委任書編號："_b5, 0) == 0 || remark.rfind("委任起訖日期："_b5, 0) == 0;
  });
  // The twelve are bytes, which is six Chinese characters in Big5. A shorter line matches only a
  // remark equal to it.
  const std::string head = line.substr(0, 12);
  const auto same = std::find_if(remarks.begin(), remarks.end(),
                                 [&head](const std::string& remark) { return remark.substr(0, 12) == head; });
  if (same != remarks.end())
    *same = line;
  else
    remarks.insert(remarks.begin(), line);
  return remarks;
}

void EntryEditor::ReadSayTotalUnitSwitch(const std::string& value) {
  // "y" or " Y " switches it on; an empty value or other text switches it off.
  SayTotalUnitSwitch = Big5UpperCase(Trim(value)) == "Y";
}

void EntryEditor::ApplyInsuranceDefault(const std::string& firstLine) {
  const int insurance = Global.Roles.EY[3];
  if (!EntryTable() || insurance <= 0) return;
  const FieldDefNo fi64 = GetFieldDefNo("FI64");
  if (!IsFormulaActive(fi64.DoIt, "FI64")) return;
  const std::string term = Big5UpperCase(Trim(firstLine));
  // The number of FI64 picks the cases. For CFR 1 covers IEType "I", 2 covers "E", and 3 and 9
  // cover both; for FOB and FAS 6 and 9 count, whatever the IEType. So CFR with 1 writes "0" under
  // "I" and nothing under "E".
  const int p = fi64.FieldNo;
  bool nought = false;
  if (term == "CFR")
    nought = (Global.IEType == "I" && (p == 1 || p == 3 || p == 9)) ||
             (Global.IEType == "E" && (p == 2 || p == 3 || p == 9));
  else if (term == "FOB" || term == "FAS")
    nought = p == 6 || p == 9;
  // Insurance already entered is kept, even when the term would allow nought.
  if (!nought || !Trim(ReadEntryField(*entry_, insurance)).empty()) return;
  if (WriteEntryField(*entry_, insurance, "0")) MarkChanged();
}

void EntryEditor::FillMandateRemarks() {
  const int remarksEntry = Global.Roles.EY[90];
  if (!EntryTable() || remarksEntry <= 0) return;
  // The firm's mandate is found by the short name in the header, so that entry must be written
  // before this runs.
  const FirmMandate firm = ReadFirmMandate(Trim(ReadEntryField(*entry_, Global.Roles.EY[93])));
  std::string remarks;
  bool written = false;
  if (ComposeMandateRemarks(*entry_, true, firm.Number, firm.Start, firm.End, firm.Boxes, remarks))
    written = WriteEntryField(*entry_, remarksEntry, remarks);
  const int caseEntry = Global.Roles.EZ[72];
  // The write stands left of the || so that it runs even when the remarks were written already;
  // the other way round it would be skipped. Only a DocId with a comma is resolved against the
  // entries here.
  if (firm.DocId.find(',') != std::string::npos && caseEntry > 0)
    written = WriteEntryField(*entry_, caseEntry, PickValueByEntryKey(*entry_, firm.DocId)) || written;
  if (written) MarkChanged();
  // The table stays on the entry being edited.
  entry_->Locate("EntryNo", {CurrentEntryNo});
}

void EntryEditor::PassTermAndCurrencyToItems(const std::string& firstLine, bool valueChanged) {
  if (Global.IEType != "I" || !valueChanged) return;
  struct Pass {
    const char* Switch;
    int Entry;
    const char* Field;
  };
  for (const Pass& pass :
       {Pass{"FI24", Global.Roles.EY[24], "IV61"}, Pass{"FI25", Global.Roles.EY[0], "IV62"}}) {
    // Just the pair whose entry is the one being left is passed on, and each pair obeys its own
    // formula switch.
    if (pass.Entry <= 0 || pass.Entry != CurrentEntryNo) continue;
    const FieldDefNo code = GetFieldDefNo(pass.Switch);
    if (!IsFormulaActive(code.DoIt, pass.Switch)) continue;
    const std::string field = Global.Roles.BodyField(pass.Field);
    if (!field.empty()) SetItemFieldForFormulaMode(field, firstLine);
  }
}

// Runs once a lookup has put its row into the header; written holds the numbers of the entries it
// really filled. A broker box may lead to new mandate remarks, a short name to the registry.
void EntryEditor::AfterLookupFill(int lookupEntryNo, const LookupDefinition& definition,
                                  const std::vector<int>& written) {
  using namespace literals;
  // The test for a positive number keeps a role without an entry from counting as filled.
  const auto filled = [&written](int entryNo) {
    return entryNo > 0 && std::find(written.begin(), written.end(), entryNo) != written.end();
  };
  const int boxEntry = Global.Roles.EY[83];
  // The box must come from the row's BrokerBox column; a pair that fills the same entry from
  // another column does not count. The sign of a pair's entry number is ignored.
  const bool boxFromRow =
      std::any_of(definition.Pairs.begin(), definition.Pairs.end(), [boxEntry](const LookupPair& pair) {
        return std::abs(pair.EntryNo) == boxEntry && Big5SameText(pair.Column, "BrokerBox");
      });
  if (filled(boxEntry) && boxFromRow) {
    // FI42 says what a new broker box does to the mandate remarks.
    const FieldDefNo fi42 = GetFieldDefNo("FI42");
    // The hundreds of the number hold the rule: 305 gives 3 and asks first, 214 gives 2 and leaves
    // the remarks alone, and anything else, 0 included, fills them without asking.
    const int rule = fi42.FieldNo / 100;
    if (rule == 3) {
      if (ShowMessageBox(LocalizeWording("要不要改 <16078> 委任書編號 ?"_b5), mtConfirmation, mbYes | mbNo) ==
          mrYes)
        FillMandateRemarks();
    } else if (rule != 2) {
      FillMandateRemarks();
    }
  }
  const int shortName = Global.Roles.EY[93];
  // The short name is mirrored only when the lookup belonged to EZ[94], and a blank one is never
  // passed on.
  if (filled(shortName) && lookupEntryNo == Global.Roles.EZ[94]) {
    const std::string value = ReadEntryField(*entry_, shortName);
    if (!Trim(value).empty()) MirrorEntryToRegistry(*entry_, shortName, {Trim(value)}, customerShortName_);
  }
}

void EntryEditor::NoteContainersInRegistry() {
  // The test for 0 or less keeps a missing role from matching when no entry is current.
  if (Global.Roles.EZ[41] <= 0 || CurrentEntryNo != Global.Roles.EZ[41] ||
      !Global.Settings.On("GetContainerData"))
    return;
  try {
    // The summary is made from the memo and not from the table, so the memo must still hold the
    // container entry's lines.
    UpdateFileMgrField("Note", "[" + SummarizeContainers(Memo.Lines, "") + "]", "");
  } catch (const std::exception&) {
    // A registry that cannot take the note keeps its row.
  }
}

}  // namespace vyr
