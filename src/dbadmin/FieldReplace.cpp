/*
 * Builds one UPDATE for each usable pair and runs them in a single transaction on the resolved
 * table. Table and column names come from the table's own description and are quoted by the
 * dialect, while values are bound as parameters. Errors do not leave as exceptions: they end up in
 * the result.
 */
#include "dbadmin/FieldReplace.h"

#include <exception>
#include <memory>

#include "common/dates/Dates.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Engine.h"
#include "platform/db/FieldValues.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The value as the column stores it; a date typed in any form the program
// reads is compared as that date.
DbValue ReplaceValue(const std::string& text, const FieldDef& field) {
  // Text that does not parse as a date falls through and is converted as ordinary text.
  TDateTime date = 0;
  if (field.Kind == FieldKind::Date && ParseDateText(text, date))
    return ToStoredValue(Variant::Date(date), field);
  return ToStoredValue(Variant(text), field);
}

}  // namespace

ReplaceResult ReplaceFieldValues(const std::string& databaseName, const std::string& tableName,
                                 const std::string& fieldName, const std::vector<ReplacePair>& pairs) {
  ReplaceResult result;
  try {
    const ResolvedTable resolved = ResolveTableName(tableName, databaseName);
    Database& db = *resolved.Db;
    const TableInfo& info = db.Describe(resolved.Table);
    const int index = info.FieldIndex(fieldName);
    if (index < 0) ThrowDbError(DbErrorKind::InvalidName, fieldName);
    const FieldDef field = info.Fields[static_cast<std::size_t>(index)];
    const Dialect& dialect = db.GetDialect();
    const std::string table = dialect.Quote(info.Name);
    const std::string column = dialect.Quote(field.Name);
    db.FinishStreams();
    db.RunInTransaction(
        [&] {
          for (const ReplacePair& pair : pairs) {
            const std::string oldValue = TrimRight(pair.Old);
            const std::string newValue = TrimRight(pair.New);
            if (oldValue.empty() && newValue.empty()) continue;
            std::string sql =
                "UPDATE " + table + " SET " + column + " = " + (newValue.empty() ? "NULL" : "?");
            if (!oldValue.empty())
              sql += " WHERE " + column + " = ?";
            else if (IsTextKind(field.Kind))
              sql += " WHERE (" + column + " = ? OR " + column + " IS NULL)";
            else
              sql += " WHERE " + column + " IS NULL";
            std::unique_ptr<Statement> statement = db.Conn().Prepare(sql);
            // Binding follows the placeholders from left to right, the new value before the old.
            // Replacing empty by "X" in a text column binds "X" as 0 and the empty text as 1; an
            // empty new value has no placeholder, so the old value becomes 0.
            int param = 0;
            if (!newValue.empty()) statement->Bind(param++, ReplaceValue(newValue, field));
            if (!oldValue.empty())
              statement->Bind(param++, ReplaceValue(oldValue, field));
            else if (IsTextKind(field.Kind))
              statement->Bind(param++, DbValue::Text(""));
            statement->Step();
            result.RowsChanged += db.Conn().Changes();
          }
        },
        false);
  } catch (const std::exception& error) {
    result.Ok = false;
    result.Error = error.what();
    // Pairs that ran before the failure have already been counted, but their changes were rolled
    // back.
    result.RowsChanged = 0;
  }
  return result;
}

}  // namespace vyr
