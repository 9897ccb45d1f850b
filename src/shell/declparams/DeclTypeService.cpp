#include "shell/declparams/DeclTypeService.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

std::optional<DeclTypeRow> FindImportDeclType(const std::string& declType) {
  try {
    Query query("");
    query.SetSQL("Select `CName`, `Service` From `VYR0242`");
    query.AddSQL("Where (`IEType` = :IEType) And (`Code` = :Code)");
    query.ParamByName("IEType").SetAsString("I");
    query.ParamByName("Code").SetAsString(declType);
    query.Open();
    if (query.IsEmpty()) return std::nullopt;
    DeclTypeRow row;
    row.CName = query.FieldByName("CName").AsString();
    row.Service = Big5UpperCase(Trim(query.FieldByName("Service").AsString())) == "Y";
    return row;
  } catch (const DbError&) {
    // The type name and the switch stay as they are.
    return std::nullopt;
  }
}

void ApplyDeclTypeService(const std::string& declType, const std::optional<DeclTypeRow>& row,
                          std::string& typeName, bool& serviceSwitch) {
  if (row) {
    typeName = row->CName;
    serviceSwitch = row->Service;
  } else if (declType == "D5") {
    serviceSwitch = false;
  }
}

}  // namespace vyr
