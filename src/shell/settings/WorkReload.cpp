/*
 * Rebuilds the two work folders from the master form and data file named in a user's defaults, and
 * keeps the matching Global fields in step. ReloadMasterForm has to run before ReloadDataFile: it
 * forgets the current data file, and the data file is read only while LoadedMasterFormPath is set.
 * Both return early when the wanted file is already loaded, which spares the work folder from
 * being emptied.
 */
#include "shell/settings/WorkReload.h"

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/RoleFields.h"
#include "common/files/FileHelpers.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The data file a defaults value names, with the extension ".DBD" in place
// of any other; empty for an empty value.
std::string DataFileOfDefault(const std::string& data, const std::string& bareNameFolder) {
  const std::string trimmed = Trim(data);
  const std::size_t slash = trimmed.find_last_of("/\\");
  const std::size_t dot = trimmed.rfind('.');
  // A dot counts as an extension only after the last delimiter: in "D:\A.B\JOB" the dot at 4 lies
  // before the delimiter at 6, so the whole text stays the stem.
  const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? trimmed.substr(0, dot)
                               : trimmed;
  if (stem.empty()) return {};
  std::string folder = FolderOfPath(stem);
  if (folder.empty() && !bareNameFolder.empty()) folder = AddPathBackslash(bareNameFolder);
  return DBDFilePathOf(folder, NameOfPath(stem));
}

}  // namespace

void ReloadMasterForm(const std::string& table) {
  const std::string path = Trim(table);
  if (Big5SameText(path, Global.LoadedMasterFormPath)) return;
  const std::string folder = Global.WorkMainPath;
  ClearWorkFolder(folder);
  // The comma expression drops the result of FillCB2F0Defaults; only the table creation and the
  // reading decide success, and each step runs only after the one before it.
  const bool loaded =
      CreateDBTTables(folder) && (FillCB2F0Defaults(folder), true) && ReadDBTFile(path, folder, true, true);
  // An empty path after a failure lets the next call with the same name try again instead of
  // returning early.
  Global.LoadedMasterFormPath = loaded ? path : std::string();
  Global.MasterFormFolder = loaded ? FolderOfPath(path) : std::string();
  Global.MasterFormName = loaded ? NameOfPath(path) : std::string();
  Global.MasterFormFile = Global.MasterFormFolder + Global.MasterFormName;
  ClearCurrentDBDFile();
}

void ReloadDataFile(const std::string& data, const std::string& bareNameFolder) {
  const bool masterLoaded = !Global.LoadedMasterFormPath.empty();
  const std::string path = DataFileOfDefault(data, bareNameFolder);
  // The defaults hold the open file's full path; a name the user wrote by
  // hand may leave out the extension or differ in capitals.
  const bool open = !Global.OpenDataPath.empty() && (Big5SameText(Trim(data), Global.OpenDataPath) ||
                                                     (!path.empty() && IsOpenDataFile(path)));
  if (masterLoaded && open) return;
  ReleaseDataFileUserLock();
  const std::string folder = Global.WorkDataPath;
  ClearWorkFolder(folder);
  const DataSaveServices& services = InstalledDataSaveServices();
  // The services are replaceable functions that may be unset, so each is tested before its call;
  // an unset one counts as a failure.
  bool ok = !path.empty() && services.MakeWorkTables && services.MakeWorkTables(folder, false, false);
  // Without a master form the empty work tables are still made, but the file is not read and no
  // data file becomes current.
  if (ok && masterLoaded) ok = services.ReadDBDFile && services.ReadDBDFile(path, folder, false, false);
  if (ok && masterLoaded) {
    SetCurrentDBDFile(path);
    Global.LastLoadedName = RemoveDBDExt(NameOfPath(path));
  } else {
    ClearCurrentDBDFile();
    Global.LastLoadedName.clear();
  }
}

}  // namespace vyr
