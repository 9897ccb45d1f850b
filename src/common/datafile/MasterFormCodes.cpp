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

ValueSwitchRows::ValueSwitchRows(DataSet& codes)
    : code_(codes.FindField("Code")),
      fieldNo_(codes.FindField("FieldNo")),
      doIt_(codes.FindField("DoIt")),
      found_{{"FI06", {}}, {"FI22", {}}, {"FI27", {}}, {"FI32", {}}, {"FI66", {}}} {}

void ValueSwitchRows::TakeCurrentRow() {
  if (code_ == nullptr || fieldNo_ == nullptr || doIt_ == nullptr) return;
  try {
    const auto wanted = found_.find(code_->AsString());
    if (wanted == found_.end() || wanted->second) return;
    wanted->second = FieldDefNo{static_cast<std::int32_t>(fieldNo_->AsInteger()), doIt_->AsBoolean()};
  } catch (const std::exception&) {
    // A row that cannot be read leaves its code to a later row.
  }
}

void ValueSwitchRows::Apply() const {
  SetValueSwitches([this](const std::string& code) {
    const auto at = found_.find(code);
    return at != found_.end() && at->second ? *at->second : FieldDefNo{};
  });
}

void ReadValueSwitches(DataSet& codes) {
  // One walk over the table in place of a search for each code: a search
  // reads every row it passes whole.
  ValueSwitchRows rows(codes);
  try {
    for (codes.First(); !codes.Eof(); codes.Next()) rows.TakeCurrentRow();
  } catch (const std::exception&) {
    // The codes taken so far count; the rest are off.
  }
  rows.Apply();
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
