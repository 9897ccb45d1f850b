/*
 * Looks up one code in table CB2F0, opened read-only, and returns its field number and flag.
 */
#include "common/MasterFormCodes.h"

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
    // A failure after FieldNo was set must not leave a half-filled result, so the answer becomes
    // the same as for a code not found.
    result = FieldDefNo{};
  }
  return result;
}

}  // namespace vyr
