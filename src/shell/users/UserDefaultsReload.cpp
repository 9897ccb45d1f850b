#include "shell/users/UserDefaultsReload.h"

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "shell/settings/WorkReload.h"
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
      ReloadMasterForm(table);
      if (!Global.LoadedMasterFormPath.empty()) Global.DefaultTable = Global.LoadedMasterFormPath;
    }
    // The defaults name the open file by its full path (the dialog stored
    // them when it was shown): the open file and its unsaved edits stay
    // unless the user's settings now name another file.
    if (!dataName.empty()) {
      ReloadDataFile(dataName, dataPath.empty() ? Global.DefaultDataPath : dataPath);
      Global.DefaultDataName = dataName;
    }
  } catch (const DbError&) {
    ForceDeleteFile(file);
  }
}

}  // namespace vyr
