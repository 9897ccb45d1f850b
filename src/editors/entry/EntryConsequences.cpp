// What leaving an entry implies beyond the declaration values: the say-total
// unit switch, the insurance a price term leaves at nought, and the mandate
// remarks of the broker box.
#include <string>

#include "common/Customers.h"
#include "common/FormulaSwitches.h"
#include "common/Global.h"
#include "common/HeaderFields.h"
#include "common/MandateRemarks.h"
#include "common/MasterFormCodes.h"
#include "editors/entry/EntryEditor.h"
#include "editors/entry/SystemValues.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

void EntryEditor::ReadSayTotalUnitSwitch(const std::string& value) {
  SayTotalUnitSwitch = Big5UpperCase(Trim(value)) == "Y";
}

void EntryEditor::ApplyInsuranceDefault(const std::string& firstLine) {
  const int insurance = Global.Roles.EY[3];
  if (!EntryTable() || insurance <= 0) return;
  const FieldDefNo fi64 = GetFieldDefNo("FI64");
  if (!IsFormulaActive(fi64.DoIt, "FI64")) return;
  const std::string term = Big5UpperCase(Trim(firstLine));
  const int p = fi64.FieldNo;
  bool nought = false;
  if (term == "CFR")
    nought = (Global.IEType == "I" && (p == 1 || p == 3 || p == 9)) ||
             (Global.IEType == "E" && (p == 2 || p == 3 || p == 9));
  else if (term == "FOB" || term == "FAS")
    nought = p == 6 || p == 9;
  if (!nought || !Trim(ReadEntryField(*entry_, insurance)).empty()) return;
  if (WriteEntryField(*entry_, insurance, "0")) MarkChanged();
}

void EntryEditor::FillMandateRemarks() {
  const int remarksEntry = Global.Roles.EY[90];
  if (!EntryTable() || remarksEntry <= 0) return;
  const FirmMandate firm = ReadFirmMandate(Trim(ReadEntryField(*entry_, Global.Roles.EY[93])));
  std::string remarks;
  bool written = false;
  if (ComposeMandateRemarks(*entry_, true, firm.Number, firm.Start, firm.End, firm.Boxes, remarks))
    written = WriteEntryField(*entry_, remarksEntry, remarks);
  const int caseEntry = Global.Roles.EZ[72];
  if (firm.DocId.find(',') != std::string::npos && caseEntry > 0)
    written = WriteEntryField(*entry_, caseEntry, PickValueByEntryKey(*entry_, firm.DocId)) || written;
  if (written) MarkChanged();
  // The table stays on the entry being edited.
  entry_->Locate("EntryNo", {CurrentEntryNo});
}

}  // namespace vyr
