/*
 * Collects the entry and field numbers marked as required on one form by running the same helper
 * over CB23 and CB24.
 */
#include "design/RequiredFormRows.h"

#include "platform/db/Query.h"

namespace vyr {

namespace {

std::set<long long> RequiredNumbersOf(const std::string& mainFolder, const char* sql, int formNo) {
  std::set<long long> numbers;
  Query query(mainFolder);
  query.SetSQL(sql);
  query.ParamByName("iFormNo").SetAsInteger(formNo);
  query.Open();
  // The columns are read by position, so the statement must select the number first and IsM
  // second; the set folds a number placed twice into one.
  for (; !query.Eof(); query.Next())
    if (query.Fields(1).AsBoolean()) numbers.insert(query.Fields(0).AsInteger());
  return numbers;
}

}  // namespace

RequiredFormRows ReadRequiredFormRows(const std::string& mainFolder, int formNo) {
  RequiredFormRows rows;
  rows.EntryNumbers =
      RequiredNumbersOf(mainFolder, "Select `EntryNo`, `IsM` From `CB23` Where `FormNo` = :iFormNo", formNo);
  rows.FieldNumbers =
      RequiredNumbersOf(mainFolder, "Select `FieldNo`, `IsM` From `CB24` Where `FormNo` = :iFormNo", formNo);
  return rows;
}

}  // namespace vyr
