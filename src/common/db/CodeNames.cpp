/*
 * Looks up the name of a code with a single query, turning a failed read into an empty name.
 */
#include "common/db/CodeNames.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace vyr {

std::string CodeTableName(const std::string& database, const std::string& table, const std::string& code,
                          const std::string& keyColumn) {
  if (code.empty()) return {};
  try {
    Query names(database);
    // Table and column names cannot be bound as parameters, so they are joined into the text; the
    // code is bound.
    names.SetSQL("Select `CName` From `" + table + "` Where `" + keyColumn + "` = :iCode");
    names.ParamByName("iCode").SetAsString(code);
    names.Open();
    return names.IsEmpty() ? std::string() : names.Fields(0).AsString();
  } catch (const DbError&) {
    return {};
  }
}

}  // namespace vyr
