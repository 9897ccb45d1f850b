#include "common/datafile/MasterFormCodes.h"

#include <exception>

#include "common/Global.h"
#include "platform/db/Table.h"

namespace vyr {

FieldDefNo GetFieldDefNo(const std::string& code) {
  FieldDefNo result;
  try {
    Table table("CB2F0", Global.WorkMainPath);
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    if (table.Locate("Code", {Variant(code)})) {
      result.FieldNo = static_cast<std::int32_t>(table.FieldByName("FieldNo").AsInteger());
      result.DoIt = table.FieldByName("DoIt").AsBoolean();
    }
  } catch (const std::exception&) {
    result = FieldDefNo{};
  }
  return result;
}

void ReadValueSwitches() {
  DeclarationValueSwitches& s = Global.ValueSwitches;
  s.FI06Param = GetFieldDefNo("FI06").FieldNo;
  s.FI22 = GetFieldDefNo("FI22").DoIt;
  s.FI27 = GetFieldDefNo("FI27").DoIt;
  s.FI32 = GetFieldDefNo("FI32").DoIt;
  const FieldDefNo fi66 = GetFieldDefNo("FI66");
  s.FI66 = fi66.DoIt;
  s.FI66Param = fi66.FieldNo;
}

}  // namespace vyr
