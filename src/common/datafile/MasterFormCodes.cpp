#include "common/datafile/MasterFormCodes.h"

#include <exception>

#include "common/Global.h"
#include "platform/db/Table.h"

namespace vyr {

namespace {

// The row of the open code table whose Code equals code.
FieldDefNo FieldDefNoIn(DataSet& codes, const std::string& code) {
  FieldDefNo result;
  try {
    if (codes.Locate("Code", {Variant(code)})) {
      result.FieldNo = static_cast<std::int32_t>(codes.FieldByName("FieldNo").AsInteger());
      result.DoIt = codes.FieldByName("DoIt").AsBoolean();
    }
  } catch (const std::exception&) {
    result = FieldDefNo{};
  }
  return result;
}

}  // namespace

FieldDefNo GetFieldDefNo(const std::string& code) {
  try {
    Table table("CB2F0", Global.WorkMainPath);
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    return FieldDefNoIn(table, code);
  } catch (const std::exception&) {
    return FieldDefNo{};
  }
}

namespace {

template <typename Lookup>
void SetValueSwitches(const Lookup& lookup) {
  DeclarationValueSwitches& s = Global.ValueSwitches;
  s.FI06Param = lookup("FI06").FieldNo;
  s.FI22 = lookup("FI22").DoIt;
  s.FI27 = lookup("FI27").DoIt;
  s.FI32 = lookup("FI32").DoIt;
  const FieldDefNo fi66 = lookup("FI66");
  s.FI66 = fi66.DoIt;
  s.FI66Param = fi66.FieldNo;
}

}  // namespace

void ReadValueSwitches(DataSet& codes) {
  SetValueSwitches([&codes](const std::string& code) { return FieldDefNoIn(codes, code); });
}

void ReadValueSwitches() {
  try {
    Table table("CB2F0", Global.WorkMainPath);
    table.SetOpenMode(OpenMode::ReadOnly);
    table.Open();
    ReadValueSwitches(table);
  } catch (const std::exception&) {
    SetValueSwitches([](const std::string&) { return FieldDefNo{}; });
  }
}

}  // namespace vyr
