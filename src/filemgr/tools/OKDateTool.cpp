/*
 * Runs one parameterised statement, chosen by the action, once for each key against the main
 * database and adds up the affected rows.
 */
#include "filemgr/tools/OKDateTool.h"

#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "platform/db/Query.h"

namespace vyr {

int ApplyOKDateAction(const std::string& table, const std::vector<FileMgrRowKey>& keys, OKDateAction action,
                      TDateTime date) {
  const bool remove = action == OKDateAction::Delete || action == OKDateAction::DeleteMissing;
  Query run(MainDatabaseName());
  std::string sql;
  if (remove)
    sql = "Delete From `" + table + "`";
  else if (action == OKDateAction::Set)
    sql = "Update `" + table + "` Set `OKDate` = :iDate";
  else
    sql = "Update `" + table + "` Set `OKDate` = Null";
  run.SetSQL(sql + " Where (`FilePath` = :iFPath) and (`FileName` = :iFName) and (`OPName` = :iOName)");
  int done = 0;
  for (const FileMgrRowKey& key : keys) {
    // The file is looked for just before its row would be deleted; a row whose .DBD file exists is
    // skipped and adds nothing to the count.
    if (action == OKDateAction::DeleteMissing &&
        LocalFileExists(AddPathBackslash(key.Folder) + key.Name + ".DBD"))
      continue;
    // Only the Set statement contains :iDate, so the date is bound for that action alone.
    if (action == OKDateAction::Set) run.ParamByName("iDate").SetAsDate(date);
    run.ParamByName("iFPath").SetAsString(key.Folder);
    run.ParamByName("iFName").SetAsString(key.Name);
    run.ParamByName("iOName").SetAsString(key.Operator);
    run.ExecSQL();
    done += static_cast<int>(run.RowsAffected());
  }
  return done;
}

}  // namespace vyr
