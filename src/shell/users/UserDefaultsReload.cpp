#include "shell/users/UserDefaultsReload.h"

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/RoleFields.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "shell/users/UserRows.h"

namespace vyr {
namespace {

bool SameFileText(const std::string& a, const std::string& b) { return Big5UpperCase(a) == Big5UpperCase(b); }

// The user's Option text as a settings file; false when it cannot be written.
bool WriteUserOption(const std::string& file) {
  Table users("VYRPSW", MainDatabaseName());
  users.SetOpenMode(OpenMode::ReadOnly);
  users.Open();
  if (!LocateUserRow(users, Global.LoginID)) return false;
  return SaveSettingsText(file, users.FieldByName("Option").AsString());
}

}  // namespace

void ReloadUserDefaults() {
  if (!Global.PasswordSystem || !Global.UserTableExists) return;
  const std::string file = Global.WorkDataPath + "VYRTemp.INI";
  try {
    if (!WriteUserOption(file)) {
      ForceDeleteFile(file);
      return;
    }
    const std::string table = StripINIComment(ReadINIValue(file, "Default", "DefaultTable"));
    const std::string dataPath = StripINIComment(ReadINIValue(file, "Default", "DefaultDataPath"));
    const std::string dataName = StripINIComment(ReadINIValue(file, "Default", "DefaultDataName"));
    ForceDeleteFile(file);

    if (!table.empty() && !SameFileText(table, Global.LoadedMasterFormPath)) {
      ClearWorkFolder(Global.WorkMainPath);
      CreateDBTTables(Global.WorkMainPath);
      FillCB2F0Defaults(Global.WorkMainPath);
      if (ReadDBTFile(table, Global.WorkMainPath, false, true)) {
        Global.LoadedMasterFormPath = table;
        Global.DefaultTable = table;
      }
      Global.LastLoadedName.clear();
    }
    if (!dataName.empty() && !SameFileText(dataName, Global.LastLoadedName)) {
      const std::string path =
          DBDFilePathOf(dataPath.empty() ? std::string() : AddPathBackslash(dataPath), dataName);
      Global.DefaultDataName = dataName;
      ReleaseDataFileUserLock();
      ClearWorkFolder(Global.WorkDataPath);
      if (MakeWorkTables(Global.WorkDataPath, false, false) &&
          datafile::ReadDBDFile(path, Global.WorkDataPath, false, true))
        Global.LastLoadedName = dataName;
    }
  } catch (const DbError&) {
    ForceDeleteFile(file);
  }
}

}  // namespace vyr
