/*
 * Works out from a date, the databases and the disk which rules, tables and folders apply on this
 * workstation. The three Set routines store most of their answers in Global, where menu and rights
 * code reads them later, and write separate switches, so they do not depend on one another's
 * order. They do need Global's program path and database mode filled beforehand, just as the
 * sender search needs its two lists. That search and the build date change nothing and only return
 * a value.
 */
#include "session/StartupSwitches.h"

#include <filesystem>

#include "common/Global.h"
#include "common/db/TableRepair.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "session/MainWindowState.h"

namespace vyr {

namespace {

// A table of a folder database; the folder's database file is not made
// when it is missing.
bool FolderTableExists(const std::string& folder, const std::string& table) {
  if (!LocalFileExists(folder + "VYRDATA.DB")) return false;
  return TableExistsIn(table, folder);
}

}  // namespace

void SetDateSwitches(TDateTime today) {
  // Cuts off the time of day, so 45000.75 becomes 45000 and whole days are compared. The named day
  // itself already counts as reached.
  const TDateTime day = static_cast<double>(static_cast<long long>(today));
  const struct {
    bool GlobalState::*Switch;
    int Year, Month, Day;
  } kDates[] = {
      {&GlobalState::Since20080501, 2008, 5, 1},  {&GlobalState::Since20110101, 2011, 1, 1},
      {&GlobalState::Since20120229, 2012, 2, 29}, {&GlobalState::Since20230401, 2023, 4, 1},
      {&GlobalState::Since20230703, 2023, 7, 3},  {&GlobalState::Since20230808, 2023, 8, 8},
  };
  for (const auto& date : kDates) Global.*date.Switch = day >= EncodeDate(date.Year, date.Month, date.Day);
}

void SetTableSwitches(MainWindowState& state) {
  if (!(Global.DatabaseMode == 1 && !Global.SQLConnected)) {
    try {
      state.Entry("MenuCCCRatio").Visible = DbTableExists("CCCRatio");
    } catch (const std::exception&) {
    }
  }
  // True only when every listed table exists; the first one missing ends the search.
  const auto all = [](std::initializer_list<const char*> tables) {
    for (const char* table : tables)
      if (!DbTableExists(table)) return false;
    return true;
  };
  Global.HasEMailFTP = all({"EMailFTP", "EmailLog"});
  Global.HasSI95A = all({"SI_95A"});
  Global.HasEDI304 = all({"EDI304"});
  Global.HasEDI310 = all({"EDI310"});
  Global.HasEDIBase = all({"EDIBase"});
  Global.HasEDI5204 = all({"EDIH5204", "EDIB5204"});
  Global.HasTVK2VYR = all({"TVK2VYR"});
  Global.HasDeclSEQ = all({"DeclSEQ"});
  Global.HasDeclSANo = all({"DeclSANo"});
  // The partner data entries need the partner roles table.
  Global.HasDPRole = all({"VURole"});
  const std::string database = Global.ProgramPath + "Database" + kPathDelim;
  Global.HasEDI856 = FolderTableExists(database + "EDI856" + kPathDelim, "E856Head");
  Global.HasEDI856V2 = FolderTableExists(database + "EDI856V2" + kPathDelim, "FieldDesc");
}

void SetForwarderFolderSwitches() {
  // The forwarders' SO folders are the user's, where their files are sent
  // from and moved to Backup/ after.
  Global.HasQuenmarFolder = FolderExists(UserFilesFolder() + "Quenmar");
  Global.HasVelkorFolder = FolderExists(UserFilesFolder() + "Velkor");
}

// Tries each folder in list order with each program name and stops at the first file present, so
// empty lists give false.
bool FindEDIProgram() {
  for (const std::string& folder : Global.EDIPaths) {
    if (folder.empty()) continue;
    for (const std::string& program : Global.EDIPrograms)
      if (!program.empty() && LocalFileExists(AddPathBackslash(folder) + program)) return true;
  }
  return false;
}

std::string BuildVersionDate() {
  // Skips the century and keeps eight characters: "2025/08/20 12:00" gives "25/08/20", and without
  // the slashes "250820".
  std::string date = std::string(kProgramBuildDateTime).substr(2, 8);
  std::erase(date, '/');
  return date;
}

}  // namespace vyr
