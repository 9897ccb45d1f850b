// Column-level upgrades of the start-up pass: the columns probed, added or
// widened table by table, the flags the probes leave for other subsystems,
// and the alignment of the file registry with its archive tables.
#pragma once

#include <string>

#include "shell/upgrade/UpgradePass.h"

namespace vyr {

// Runs the column rules of the table (FileMgr, FileBak, FileBak_<year>,
// FileXRep, VYRPSW, X000Base, EDIBase, X102Base, ... CurrPool, CB21, CB22). False when the table
// could not be opened (a table the database does not have counts as nothing
// to do and gives true).
bool CheckTableColumns(UpgradePass& pass, const std::string& table);

// Gives the target table every column of the source (source in the main
// database): missing columns are added, narrower text columns widened.
void AlignTableColumns(UpgradePass& pass, const std::string& source, Database& targetDb,
                       const std::string& target);

// The file-registry archive tables of the year-by-year archive
// ("FileBak_2023" ...) as the database lists them, spelled with the prefix
// "FileBak".
std::vector<std::string> YearArchiveTables(Database& db);

}  // namespace vyr
