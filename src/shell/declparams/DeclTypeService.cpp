/*
 * Looks a declaration type up in the code table and applies the result to the dialog's type name
 * and service switch. The lookup turns both a missing row and a database error into an empty
 * result, so ApplyDeclTypeService treats the two alike.
 */
#include "shell/declparams/DeclTypeService.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "shell/declparams/DeclParamTexts.h"

namespace vyr {

std::optional<DeclTypeRow> FindImportDeclType(const std::string& declType) {
  return FindDeclType(declType, "I");
}

std::optional<DeclTypeRow> FindDeclType(const std::string& declType, const std::string& ieType) {
  try {
    Query query("");
    query.SetSQL("Select * From `VYR0242`");
    query.AddSQL("Where (`IEType` = :IEType) And (`Code` = :Code)");
    query.ParamByName("IEType").SetAsString(ieType);
    query.ParamByName("Code").SetAsString(declType);
    query.Open();
    if (query.IsEmpty()) return std::nullopt;
    DeclTypeRow row;
    row.CName = query.FieldByName("CName").AsString();
    // Older tables have no Service column; their types are no services.
    if (Field* service = query.FindField("Service")) row.Service = IsYesText(service->AsString());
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
    if (row->Service) serviceSwitch = *row->Service;
  } else if (declType == "D5") {
    serviceSwitch = false;
  }
}

}  // namespace vyr
