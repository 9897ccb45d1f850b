/*
 * Carries the field layout of Paradox tables over to tables of the main database.
 * CreateMySQLTableFromParadox and AlignTableStructure both read the source through OpenSourceTable
 * and map its fields with ParadoxFieldColumn. Widening runs through AlterTableFieldSize, which
 * opens the table exclusively, and RestructureField, which closes it before the column is
 * modified. The first two absorb the database's refusals, while the last two let them reach the
 * caller.
 */
#include "common/db/TableStructure.h"

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace vyr {

namespace {

// The Paradox table of that name in the folder, its ending in any case.
std::unique_ptr<LegacyTable> OpenSourceTable(const std::string& sourceFolder, const std::string& table) {
  const std::string path = FindCompanionFile(AddPathBackslash(sourceFolder) + table + ".DB", ".DB");
  if (path.empty()) return nullptr;
  std::string error;
  return OpenLegacyTable(path, error);
}

// Paradox keeps its key fields at the front of the record, so with a key count of 2 the fields 0
// and 1 form the key.
bool IsKeyField(const LegacyTable& source, int index) { return index < source.KeyFieldCount(); }

}  // namespace

// The column is overwritten even when the result is false, so callers may use it only after true.
bool ParadoxFieldColumn(const LegacyField& field, FieldDef& column) {
  column = FieldDef{field.Name, FieldKind::String, 0, false};
  switch (field.ParadoxType) {
    case ParadoxFieldType::Alpha:
      // Short codes keep a fixed width on the server, as the code tables
      // always had them; longer texts vary.
      column.Size = field.Size;
      // An alpha field of size 10 is still fixed, one of size 11 is not.
      column.Fixed = field.Size <= 10;
      return true;
    case ParadoxFieldType::Short: column.Kind = FieldKind::SmallInt; return true;
    case ParadoxFieldType::Long: column.Kind = FieldKind::Integer; return true;
    case ParadoxFieldType::Logical: column.Kind = FieldKind::Boolean; return true;
    case ParadoxFieldType::Number: column.Kind = FieldKind::Float; return true;
    case ParadoxFieldType::Currency: column.Kind = FieldKind::Currency; return true;
    case ParadoxFieldType::Date: column.Kind = FieldKind::Date; return true;
    case ParadoxFieldType::Time: column.Kind = FieldKind::Time; return true;
    case ParadoxFieldType::Timestamp: column.Kind = FieldKind::DateTime; return true;
    case ParadoxFieldType::Bytes:
      column.Kind = FieldKind::Bytes;
      column.Size = field.Size;
      return true;
    case ParadoxFieldType::Memo: column.Kind = FieldKind::Memo; return true;
    default: return false;
  }
}

bool CreateMySQLTableFromParadox(const std::string& sourceFolder, const std::string& tableName) {
  const std::string name = BaseTableName(tableName);
  auto source = OpenSourceTable(sourceFolder, name);
  if (!source) return false;
  TableDef def;
  def.Name = name;
  std::string keys;
  bool keyComplete = true;
  const std::vector<LegacyField>& fields = source->Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    FieldDef column;
    const bool key = IsKeyField(*source, static_cast<int>(i));
    if (!ParadoxFieldColumn(fields[i], column)) {
      // A lost key field spoils the whole key. With key fields A and B where B gets no column,
      // keys ends up as "A" but keyComplete is false, so the rows (1, 1) and (1, 2) do not clash
      // on A.
      keyComplete = keyComplete && !key;
      continue;
    }
    column.Required = key;
    if (key) AppendListItem(keys, column.Name, ";");
    def.Fields.push_back(column);
  }
  // A key of fewer fields than the Paradox key would refuse rows the Paradox
  // table holds (an auto-increment key field gets no column): such a table is
  // kept in stored order instead.
  if (!keys.empty() && keyComplete) def.PrimaryKey(keys);
  try {
    // As the CREATE TABLE statement did, an existing table stays as it is.
    auto db = FindDatabase("");
    // A name that is no valid identifier skips the creation without an error, and the result is
    // still true.
    if (IsValidIdentifier(name) && !db->TableExists(name)) db->CreateTable(def);
  } catch (const DbError&) {
    // The refresh goes on; copying the rows reports a table that is missing.
  }
  return true;
}

bool AlignTableStructure(const std::string& sourceFolder, const std::string& tableName, bool& changed) {
  changed = false;
  const std::string name = BaseTableName(tableName);
  auto source = OpenSourceTable(sourceFolder, name);
  if (!source) return false;
  std::shared_ptr<Database> db;
  try {
    db = FindDatabase("");
    // Probes that the target exists before any field is compared; a missing table gives false
    // here.
    db->Describe(name);
  } catch (const DbError&) {
    return false;
  }
  const std::vector<LegacyField>& fields = source->Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const LegacyField& field = fields[i];
    try {
      // Described anew for each field, because an earlier pass may have added or widened a column.
      const TableInfo& target = db->Describe(name);
      const int at = target.FieldIndex(field.Name);
      if (at < 0) {
        // Mode 2 gives up at the first missing field. Fields before it may already have been
        // widened, so changed can be true although the result is false.
        if (Global.DatabaseMode == 2) return false;
        FieldDef column;
        if (Global.DatabaseMode != 1 || !ParadoxFieldColumn(field, column)) continue;
        db->AddColumns(name, {column});
        changed = true;
        continue;
      }
      // Taken by value, because the widening below may replace the structure that target refers
      // to.
      const FieldDef existing = target.Fields[static_cast<std::size_t>(at)];
      // Text columns only ever grow: a source of 20 widens a target of 12, while a source of 12
      // leaves a target of 20 alone. A column whose kind differs from the source is not converted.
      if (field.ParadoxType != ParadoxFieldType::Alpha || existing.Kind != FieldKind::String ||
          existing.Size >= field.Size)
        continue;
      // Passes the target's own spelling of the name, since RestructureField compares names
      // exactly.
      AlterTableFieldSize("", name, existing.Name, field.Size);
      // Reads the size back, so changed is set only when the column really has the requested
      // width.
      const TableInfo& after = db->Describe(name);
      if (after.Fields[static_cast<std::size_t>(after.FieldIndex(field.Name))].Size == field.Size)
        changed = true;
    } catch (const DbError&) {
      // A change the database refuses leaves the table as it was.
    }
  }
  return true;
}

// The open mode has to be set before Open, as RestructureField rejects a table that is not
// exclusive. A newSize of 0 or less counts as not given and keeps the present size.
void AlterTableFieldSize(const std::string& databaseName, const std::string& tableName,
                         const std::string& fieldName, int newSize) {
  Table table(tableName, databaseName);
  table.SetOpenMode(OpenMode::Exclusive);
  table.Open();
  FieldChange change;
  change.Size = newSize;
  RestructureField(table, fieldName, change);
}

void RestructureField(Table& table, const std::string& fieldName, const FieldChange& change) {
  if (!table.Active())
    throw DbError(DbErrorKind::General, DbErrorCode::General, "Table must be opened to restructure");
  if (table.GetOpenMode() != OpenMode::Exclusive)
    throw DbError(DbErrorKind::General, DbErrorCode::General,
                  "Table must be opened exclusively to restructure");
  const FieldDef* found = nullptr;
  for (const FieldDef& field : table.Info().Fields)
    if (field.Name == fieldName) found = &field;
  if (!found) ThrowDbError(DbErrorKind::InvalidName, fieldName);
  // Copies the whole definition, so parts that change does not name go back to the database as
  // they were.
  FieldDef field = *found;
  if (change.Kind) field.Kind = *change.Kind;
  if (change.Size > 0) field.Size = change.Size;
  // The database and the table name are fetched while the table is still open, because the change
  // itself runs after Close. If ModifyColumn throws, the table stays closed; an error from the
  // checks above leaves it as it was.
  auto db = table.Db();
  const std::string name = table.Info().Name;
  table.Close();
  db->ModifyColumn(name, field);
}

}  // namespace vyr
