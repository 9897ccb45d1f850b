/*
 * Carries out table operations on file-style names by turning each name into a database, found by
 * its folder, and a table in it. Copy and delete check that the table exists before touching
 * anything, and exceptions end as a result value. CopyTableEmpty builds on CopyParadoxTable and
 * resolves the target a second time.
 */
#include "common/db/TableCopies.h"

#include <filesystem>

#include "common/files/FileHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

struct TableFile {
  // Shared ownership keeps the database object alive while its table is worked on; copy and delete
  // test it for null before use.
  std::shared_ptr<Database> Db;
  std::string Table;
};

// The database of the file's folder and the table the file names.
TableFile OpenTableFile(const std::string& file) {
  const std::filesystem::path path = ToFsPath(file);
  return {FindDatabase(AddPathBackslash(FromFsPath(path.parent_path()))),
          BaseTableName(FromFsPath(path.filename()))};
}

}  // namespace

bool CopyParadoxTable(const std::string& sourceFile, const std::string& targetFile) {
  const BusyCursor busy;
  try {
    TableFile source = OpenTableFile(sourceFile);
    TableFile target = OpenTableFile(targetFile);
    if (!source.Db || !target.Db || !source.Db->TableExists(source.Table)) return false;
    // Must stay ahead of the deletion: with source and target the same table, deleting the target
    // would destroy the source.
    if (source.Db == target.Db && SameName(source.Table, target.Table)) return true;
    if (target.Db->TableExists(target.Table)) target.Db->DeleteTable(target.Table);
    source.Db->CopyTable(source.Table, *target.Db, target.Table);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool CopyTableEmpty(const std::string& sourceFile, const std::string& targetFile) {
  // When both names mean one table, the copy is skipped as done and that table itself is emptied.
  // A failure to empty leaves the result true, so true does not prove that the copy has no rows.
  if (!CopyParadoxTable(sourceFile, targetFile)) return false;
  try {
    TableFile target = OpenTableFile(targetFile);
    target.Db->EmptyTable(target.Table);
  } catch (const std::exception&) {
  }
  return true;
}

bool DeleteParadoxTable(const std::string& tableFile) {
  const BusyCursor busy;
  try {
    TableFile table = OpenTableFile(tableFile);
    if (!table.Db || !table.Db->TableExists(table.Table)) return false;
    table.Db->DeleteTable(table.Table);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vyr
