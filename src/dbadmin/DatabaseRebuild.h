// The advanced rebuild of the local database from the model tables of its
// "Repair/" folder: the database file is copied into a dated folder and the
// copy verified, the fields of every old table are checked against its
// model, and only then is each table made anew from its model and refilled
// from the copy.
#pragma once

#include <functional>
#include <string>

#include "dbadmin/DatabaseRepair.h"
#include "platform/system/DateTime.h"

namespace vyr {

// The first free "重整備份(eeemmddNN)" folder of the day (NN from 00 to 99)
// below the database folder, created; empty when all hundred exist or the
// folder cannot be made.
std::string MakeRebuildBackupFolder(const std::string& databaseFolder, TDateTime today);

enum class RebuildEnd {
  NoModels,  // no model folder or no model table in it
  InUse,     // a table is held open elsewhere
  NoBackup,  // the dated folder or the copy could not be made or verified
  Mismatch,  // an old table holds a field its model lacks
  Done,
};

struct RebuildResult {
  RebuildEnd End = RebuildEnd::Done;
  std::string BackupFolder;
  int RebuiltTables = 0;
  int DroppedRows = 0;  // rows the new table refused (a key met twice)
};

// Runs the rebuild; title receives the step titles and file each table in
// work. Every message is shown here.
RebuildResult RebuildFromModels(const RepairPlace& place, TDateTime today,
                                const std::function<void(const std::string&)>& title = {});

}  // namespace vyr
