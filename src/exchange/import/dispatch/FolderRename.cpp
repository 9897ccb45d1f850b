/*
 * Walks the rows of one table and replaces a leading folder in one field, with BeginsWithFolder
 * deciding both which rows match and which are left alone. A failed post costs that row only.
 */
#include "exchange/import/dispatch/FolderRename.h"

#include "common/db/TableRoutines.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

bool BeginsWithFolder(const std::string& value, const std::string& folder) {
  // A Big5 character's second byte can equal a backslash, so a cut inside a character could give a
  // false match or a broken value.
  if (folder.empty() || value.size() < folder.size() || !IsBig5CharBoundary(value, folder.size()))
    return false;
  if (Big5UpperCase(value.substr(0, folder.size())) != Big5UpperCase(folder)) return false;
  const char last = folder.back();
  return value.size() == folder.size() || last == '\\' || last == '/' || value[folder.size()] == '\\' ||
         value[folder.size()] == '/';
}

}  // namespace

int RenameFolderInTable(const std::string& tableName, const std::string& fieldName,
                        const std::string& oldFolder, const std::string& newFolder,
                        const std::function<void(Table&)>& narrow) {
  const std::string from = Trim(oldFolder);
  const std::string to = Trim(newFolder);
  int renamed = 0;
  try {
    Table table(tableName, MainDatabaseName());
    if (narrow) narrow(table);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      const std::string value = table.FieldByName(fieldName).AsString();
      // Renaming C:\A to C:\A\B leaves C:\A\B\x.dtx as it is; without the second test it would
      // become C:\A\B\B\x.dtx.
      if (!BeginsWithFolder(value, from) || BeginsWithFolder(value, to)) continue;
      try {
        table.Edit();
        table.FieldByName(fieldName).SetAsString(to + value.substr(from.size()));
        table.Post();
        ++renamed;
      } catch (const DbError&) {
        table.Cancel();
      }
    }
  } catch (const DbError&) {
    return -1;
  }
  return renamed;
}

}  // namespace vyr
