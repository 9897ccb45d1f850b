#include "common/datafile/MasterFormCodes.h"

#include <exception>
#include <map>
#include <optional>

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
  // One walk over the table in place of a search for each code (a search
  // reads every row it passes whole); the first row of a code counts, as
  // the search would find it.
  std::map<std::string, std::optional<FieldDefNo>> found{
      {"FI06", {}}, {"FI22", {}}, {"FI27", {}}, {"FI32", {}}, {"FI66", {}}};
  try {
    Field& code = codes.FieldByName("Code");
    Field& fieldNo = codes.FieldByName("FieldNo");
    Field& doIt = codes.FieldByName("DoIt");
    std::size_t left = found.size();
    for (codes.First(); !codes.Eof() && left > 0; codes.Next()) {
      const auto wanted = found.find(code.AsString());
      if (wanted == found.end() || wanted->second) continue;
      wanted->second = FieldDefNo{static_cast<std::int32_t>(fieldNo.AsInteger()), doIt.AsBoolean()};
      --left;
    }
  } catch (const std::exception&) {
    found.clear();
  }
  SetValueSwitches([&found](const std::string& code) {
    const auto at = found.find(code);
    return at != found.end() && at->second ? *at->second : FieldDefNo{};
  });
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
