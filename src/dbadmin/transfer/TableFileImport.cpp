/*
 * Imports one Paradox or dBase file as a table of the database. The file is opened once for its
 * structure and a second time for its rows, which go into a work table named with "_new"; inside
 * the same transaction the work table is counted and then takes the place of a table with the
 * final name. A row that fails is counted and the copy goes on. With a converter a single failed
 * row rejects the whole import, without one the remaining rows are kept.
 */
#include "dbadmin/transfer/TableFileImport.h"

#include <filesystem>

#include "dbadmin/transfer/TransferRun.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/FieldValues.h"
#include "platform/db/Schema.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The row order of a table without a key, spaced as the cursors space it.
constexpr std::int64_t kImportOrderStep = 1024;

// A refused row ends the copy only after every row was tried, so the count
// the user is told is the whole count.
struct RowsRefused : std::runtime_error {
  // Kept apart from DbError so that the outer handler can recognise it and leave the first refused
  // row's message as the reason.
  RowsRefused() : std::runtime_error("rows refused") {}
};

}  // namespace

TableDef TableFileDefinition(const LegacyTable& table, const std::string& name) {
  TableDef def;
  def.Name = name;
  std::string key;
  for (std::size_t i = 0; i < table.Fields().size(); ++i) {
    FieldDef field = LegacyFieldDef(table, i);
    // Text of up to 10 is stored with fixed length, so size 10 is fixed and 11 is not.
    if (field.Kind == FieldKind::String) field.Fixed = field.Size <= 10;
    // The key is made of the leading fields: with a key count of 2, fields A, B, C give "A;B". A
    // count of 0 leaves the table without a primary key.
    if (static_cast<int>(i) < table.KeyFieldCount()) AppendListItem(key, field.Name, ";");
    def.Fields.push_back(std::move(field));
  }
  if (!key.empty()) def.PrimaryKey(key);
  return def;
}

std::string TableNameOfFile(const std::string& path) { return FromFsPath(ToFsPath(path).stem()); }

FileImportResult ImportTableFile(const std::string& path, Database& db, const std::string& table,
                                 const TableTextConversion& convert) {
  FileImportResult result;
  result.Table = BaseTableName(table);
  std::string error;
  std::unique_ptr<LegacyTable> source = OpenLegacyTable(path, error);
  if (!source) {
    result.Error = error;
    return result;
  }
  const TableDef def = TableFileDefinition(*source, result.Table);
  TableDef work = def;
  work.Name = result.Table + "_new";
  try {
    // The work name is longer than the final one, so it is checked as well before anything is
    // created.
    CheckTableDefinition(def);
    CheckTableDefinition(work);
    db.RunInTransaction([&] {
      db.CreateTable(work);
      const TableInfo& info = db.Describe(work.Name);
      const Dialect& dialect = db.GetDialect();
      std::string columns, marks;
      for (const FieldDef& field : def.Fields) {
        AppendListItem(columns, dialect.Quote(field.Name), ", ");
        AppendListItem(marks, "?", ", ");
      }
      if (info.HasOrderColumn) {
        AppendListItem(columns, dialect.Quote(kOrderColumn), ", ");
        AppendListItem(marks, "?", ", ");
      }
      auto insert = db.Conn().Prepare("INSERT INTO " + dialect.Quote(work.Name) + " (" + columns +
                                      ") VALUES (" + marks + ")");
      auto reader = OpenLegacySource(path, error);
      if (!reader) throw DbError(DbErrorKind::General, 0, error);
      const std::vector<FieldDef>& fields = reader->Fields();
      std::string readError;
      const bool read = reader->ForEachRow(
          [&](const std::vector<Variant>& row) {
            ++result.Rows;
            try {
              insert->Reset();
              for (std::size_t i = 0; i < fields.size(); ++i) {
                const FieldDef& field = def.Fields[i];
                // Null and blank texts skip the converter and are stored as they were read.
                if (convert && IsTextKind(field.Kind) && !row[i].IsNull() &&
                    !Trim(row[i].AsString()).empty()) {
                  std::string converted;
                  int bad = 0;
                  if (!convert(row[i].AsString(), converted, bad))
                    throw DbError(DbErrorKind::General, 0,
                                  Big5ToUtf8("第 "_b5 + std::to_string(result.Rows) + " 筆 [" + field.Name +
                                             "] 第 "_b5 + std::to_string(bad) + " 個字無法轉換 !"_b5));
                  insert->Bind(static_cast<int>(i), ToStoredValue(Variant(converted), field));
                  continue;
                }
                insert->Bind(static_cast<int>(i), ToStoredValue(row[i], field));
              }
              // The order value is bound last, matching its place in the column list. Rows
              // includes refused rows, so if row 2 of three is refused the values are 1024 and
              // 3072, and the file's order is kept with a gap.
              if (info.HasOrderColumn)
                insert->Bind(static_cast<int>(fields.size()),
                             DbValue::Integer(result.Rows * kImportOrderStep));
              insert->Step();
            } catch (const DbError& refused) {
              // Only the first refusal is kept as the message. Without a converter the import can
              // still end with Ok set, so Failed tells whether rows are missing.
              if (result.Failed++ == 0) result.Error = Utf8ToBig5(refused.what());
            }
            return true;
          },
          readError);
      if (!read) throw DbError(DbErrorKind::General, 0, readError);
      // A converted table replaces one the user already has: it is taken
      // only whole. A transfer keeps the rows that arrived.
      if (result.Failed > 0 && convert) throw RowsRefused();
      auto count = db.Conn().Prepare("SELECT COUNT(*) FROM " + dialect.Quote(work.Name));
      // Of 10 rows read with 2 refused, 8 must be in the work table; any other count undoes the
      // import before the existing table is deleted.
      if (!count->Step() || count->Column(0).AsInt64() != result.Rows - result.Failed)
        throw DbError(DbErrorKind::General, 0, "row count differs");
      // The statements are released first, since one still open on the work table could block the
      // rename.
      count.reset();
      insert.reset();
      if (db.TableExists(result.Table)) db.DeleteTable(result.Table);
      db.RenameTable(work.Name, result.Table);
    });
    result.Ok = true;
  } catch (const std::exception& e) {
    // A reason already recorded for a row stays, even if a later failure such as a read error is
    // what ended the copy.
    if (dynamic_cast<const RowsRefused*>(&e) == nullptr && result.Error.empty())
      result.Error = Utf8ToBig5(e.what());
    // The server makes tables outside the transaction: the work table goes.
    db.ForgetSchema();
    try {
      if (db.TableExists(work.Name)) db.DeleteTable(work.Name);
    } catch (const std::exception&) {
      // Left for the next import of the file, which replaces it.
    }
  }
  return result;
}

}  // namespace vyr
