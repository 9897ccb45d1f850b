/*
 * Answers whether a customs office or declaration kind exists by running a parameterized query on
 * its code table and testing for a row.
 */
#include "edi/etrade/DeclNoTables.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace vyr {

namespace {

// ieType is null for SQL without an :IEType parameter; the two must agree, as the parameter is
// bound only when the pointer is set.
bool HasCodeRow(const std::string& sql, const std::string& code, const std::string* ieType) {
  try {
    Query query;
    query.SetSQL(sql);
    query.ParamByName("Code").SetAsString(code);
    if (ieType) query.ParamByName("IEType").SetAsString(*ieType);
    query.Open();
    return !query.IsEmpty();
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

bool MainDeclNoCodeTables::IsCustomsOffice(const std::string& code) const {
  return HasCodeRow("Select `Code` From `VYR01` Where `Code` = :Code", code, nullptr);
}

bool MainDeclNoCodeTables::IsDeclKind(const std::string& ieType, const std::string& code) const {
  return HasCodeRow("Select `Code` From `VYR02` Where `Code` = :Code And `IEType` = :IEType", code, &ieType);
}

}  // namespace vyr
