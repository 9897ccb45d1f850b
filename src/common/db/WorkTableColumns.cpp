#include "common/db/WorkTableColumns.h"

#include <exception>
#include <memory>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/interaction/BusyCursor.h"

namespace vyr {

namespace {

// The engine keeps at most this many columns in a work table with room for
// the widened ones.
constexpr std::size_t kMaxKeptFields = 252;

constexpr const char* kTempField1 = "TempField1";
constexpr const char* kTempField2 = "TempField2";

// One column to be given a new width: its name as the table spells it
// (empty when the table lacks it, so there is nothing to copy).
struct WidenedColumn {
  std::string Name;
  std::string Existing;
  int Width = 0;
  const char* Temp = nullptr;
};

void CopyColumns(Database& db, const std::string& table, const std::vector<WidenedColumn>& columns,
                 bool intoTemp) {
  const Dialect& dialect = db.GetDialect();
  std::string assignments;
  for (const WidenedColumn& column : columns) {
    if (column.Existing.empty()) continue;
    const std::string target = dialect.Quote(intoTemp ? column.Temp : column.Name);
    const std::string source = dialect.Quote(intoTemp ? column.Existing : column.Temp);
    AppendListItem(assignments, target + " = " + source, ", ");
  }
  if (!assignments.empty()) db.Conn().Execute("UPDATE " + dialect.Quote(table) + " SET " + assignments);
}

}  // namespace

void TrimWorkTableFields(const std::string& database, const std::string& table) {
  try {
    std::shared_ptr<Database> db = FindDatabase(database);
    if (db->Describe(table).Fields.size() <= kMaxKeptFields) return;
    for (const char* field : {"FA", "F999"}) {
      try {
        db->DropColumn(table, field);
      } catch (const DbError&) {
        // A table without that column keeps what it has.
      }
    }
  } catch (const std::exception&) {
    // The widening that follows meets the database's own error.
  }
}

bool AlterWorkTableColumn(const std::string& table, const std::string& database,
                          const std::string& firstField, int secondWidth, int firstWidth,
                          const std::string& secondField) {
  if (firstField.empty()) return false;
  const BusyCursor busy;
  TrimWorkTableFields(database, table);

  std::shared_ptr<Database> db = FindDatabase(database);
  const TableInfo& info = db->Describe(table);
  const std::string actual = info.Name;
  std::vector<WidenedColumn> columns{{firstField, {}, firstWidth, kTempField1}};
  if (!secondField.empty()) columns.push_back({secondField, {}, secondWidth, kTempField2});
  for (WidenedColumn& column : columns) {
    if (!IsValidIdentifier(column.Name)) ThrowDbError(DbErrorKind::InvalidName, column.Name);
    if (const int index = info.FieldIndex(column.Name); index >= 0)
      column.Existing = info.Fields[static_cast<std::size_t>(index)].Name;
  }

  // The values pass through temporary columns while their own columns are
  // dropped and added again; all of it is one transaction, so a step that
  // fails takes every earlier step back and no value is lost.
  try {
    db->RunInTransaction(
        [&] {
          std::vector<FieldDef> temps;
          for (const WidenedColumn& column : columns)
            temps.push_back({column.Temp, FieldKind::String, column.Width});
          db->AddColumns(actual, temps);
          CopyColumns(*db, actual, columns, true);
          for (const WidenedColumn& column : columns)
            if (!column.Existing.empty()) db->DropColumn(actual, column.Existing);
          std::vector<FieldDef> widened;
          for (const WidenedColumn& column : columns)
            widened.push_back({column.Name, FieldKind::String, column.Width});
          db->AddColumns(actual, widened);
          CopyColumns(*db, actual, columns, false);
          for (const WidenedColumn& column : columns) db->DropColumn(actual, column.Temp);
        },
        false);
  } catch (const std::exception&) {
    // What the layer learnt of the table inside the transaction is void now.
    db->ForgetSchema();
    throw;
  }
  return true;
}

}  // namespace vyr
