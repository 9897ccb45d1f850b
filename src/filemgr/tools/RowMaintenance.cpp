/*
 * Finds the listed rows whose .DBD file is absent and deletes them in two passes: the keys are
 * collected first, then each is located again and deleted, so no delete shifts the cursor during
 * the scan.
 */
#include "filemgr/tools/RowMaintenance.h"

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"

namespace vyr {

std::vector<FileMgrRowKey> RowsWithoutDataFile(DataSet& rows) {
  std::vector<FileMgrRowKey> missing;
  const std::string& ftp = Global.CustomerFTP;
  FileMgrRowKey key;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (!CurrentFileMgrRowKey(rows, key)) continue;
    const std::string path = AddPathBackslash(key.Folder) + key.Name + ".DBD";
    // Letter case is ignored here. An empty setting skips the test, because an empty prefix would
    // match any path and no row would be reported.
    if (!ftp.empty() && Big5UpperCase(path.substr(0, ftp.size())) == Big5UpperCase(ftp)) continue;
    if (!LocalFileExists(path)) missing.push_back(key);
  }
  return missing;
}

int PurgeRowsWithoutDataFile(DataSet& rows) {
  rows.DisableControls();
  const std::vector<FileMgrRowKey> missing = RowsWithoutDataFile(rows);
  DataSetEvents events = rows.DetachEvents();
  int deleted = 0;
  for (const FileMgrRowKey& key : missing) {
    // A row that cannot be located again is passed over and not counted.
    if (!LocateFileMgrRowKey(rows, key)) continue;
    try {
      rows.Delete();
      ++deleted;
    } catch (const DbError&) {
    }
  }
  rows.RestoreEvents(events);
  rows.EnableControls();
  if (rows.Active()) rows.First();
  return deleted;
}

}  // namespace vyr
