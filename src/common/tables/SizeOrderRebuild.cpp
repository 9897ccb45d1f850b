/*
 * Rebuilds a size-order table under a temporary name and swaps it in by renaming. The sizes pass
 * through memory: they are read from the old table into a vector, then written to the new one by
 * AppendSizeOrderRows. Filling and swapping are separate transactions, and the handler after them
 * restores the names by looking at which tables exist.
 */
#include "common/tables/SizeOrderRebuild.h"

#include <memory>
#include <utility>
#include <vector>

#include "common/db/TableRoutines.h"
#include "common/tables/BreakDownTables.h"
#include "platform/db/Database.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"

namespace vyr {

bool SizeOrderTableHasSEQ(const std::string& name) {
  const std::shared_ptr<Database> database = FindDatabase(MainDatabaseName());
  return database->Describe(name).FieldIndex("SEQ") >= 0;
}

bool RebuildSizeOrderTable(const std::string& name) {
  const std::shared_ptr<Database> database = FindDatabase(MainDatabaseName());
  if (database->Describe(name).FieldIndex("SEQ") >= 0) return true;
  const std::string fresh = name + "New", old = name + "Old";
  // A leftover of an earlier, broken run would make CreateTable fail.
  if (database->TableExists(fresh)) database->DeleteTable(fresh);
  database->CreateTable(SizeOrderTableDef(fresh));
  try {
    database->RunInTransaction([&] {
      std::vector<std::string> sizes;
      {
        // The inner block ends the reader's life before the new table is opened.
        Table rows(name, MainDatabaseName());
        rows.SetOpenMode(OpenMode::ReadOnly);
        rows.Open();
        for (rows.First(); !rows.Eof(); rows.Next())
          sizes.push_back(rows.FieldByName("SizeOrder").AsString());
      }
      Table target(fresh, MainDatabaseName());
      target.Open();
      AppendSizeOrderRows(target, sizes);
    });
    database->RunInTransaction([&] {
      if (database->TableExists(old)) database->DeleteTable(old);
      database->RenameTable(name, old);
      database->RenameTable(fresh, name);
      database->DeleteTable(old);
    });
  } catch (...) {
    // The server commits each schema change at once: whatever step failed,
    // the user's table goes back under its own name.
    if (!database->TableExists(name) && database->TableExists(old)) database->RenameTable(old, name);
    if (database->TableExists(fresh)) database->DeleteTable(fresh);
    database->ForgetSchema();
    throw;
  }
  database->ForgetSchema();
  return database->Describe(name).FieldIndex("SEQ") >= 0;
}

}  // namespace vyr
