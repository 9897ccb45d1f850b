/*
 * Switches the master form and the library held in the work folders, keeping the names in Global
 * in step with the tables read there. The names are set first, then the folder is filled; when a
 * read fails, names and tables are both taken back to a matching state. OpenDesignerHub has to run
 * before the others, because CloseDesignerHub compares Global with the session it returned and
 * restores from it. The data file's work tables are rebuilt last, once the master form is back in
 * place.
 */
#include "design/DesignerHub.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/datafile/RoleFields.h"
#include "common/db/FieldChecks.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/text/Wording.h"
#include "design/LibraryTransfer.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "formats/sublibrary/SubLibraryReader.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "session/workfiles/MasterForms.h"

namespace vyr {

using namespace literals;

namespace {

// The parts are joined without a separator, so the folder must end in one. With both empty,
// MasterFormFile is empty too, which the callers test as no master form.
void SetHubMasterForm(const std::string& folder, const std::string& name) {
  Global.MasterFormFolder = folder;
  Global.MasterFormName = name;
  Global.MasterFormFile = folder + name;
}

// An empty master form in WorkMainPath with the built-in codes.
void PrepareHubMainFolder() {
  // Emptied before the tables are created, so no rows of the form loaded before remain under the
  // new name.
  ClearWorkFolder(Global.WorkMainPath);
  try {
    CreateDBTTables(Global.WorkMainPath);
    FillCB2F0Defaults(Global.WorkMainPath);
  } catch (const DbError&) {
    // The reader meets the missing tables and reports them itself.
  }
}

void SetHubLibrary(const std::string& path) {
  Global.LibraryFolder = path.empty() ? std::string() : FolderOfPath(path);
  Global.LibraryFileName = path.empty() ? std::string() : NameOfPath(path);
}

// Reads the library into WorkLibraryPath; a file that cannot be read leaves
// no library loaded.
bool ReadHubLibrary(const std::string& path) {
  // Set ahead of the read and cleared again on failure; otherwise LibraryLoaded would report a
  // library whose tables were only partly filled.
  SetHubLibrary(path);
  if (ReadLibraryIntoFolder(path, Global.WorkLibraryPath)) return true;
  SetHubLibrary({});
  ClearWorkFolder(Global.WorkLibraryPath);
  return false;
}

// LibraryFilePath is not looked at here: it only remembers the last library read and may be set
// while none is loaded.
bool LibraryLoaded() { return !Global.LibraryFolder.empty() && !Global.LibraryFileName.empty(); }

std::string LibraryFilter() { return LocalizeWording("副表單檔 [*.DBL]|*.DBL"_b5); }

// Builds the open data file's work tables again from the file, with its
// user lock released meanwhile.
bool RebuildDataWork() {
  ReleaseDataFileUserLock();
  ClearWorkFolder(Global.WorkDataPath);
  const bool built = MakeWorkTables(Global.WorkDataPath, false, false);
  // The file is read only into tables that were built; with no data file open they stay as built.
  if (built && !Global.OpenDataPath.empty() && LocalFileExists(Global.OpenDataPath))
    ReadDBDToFolder(Global.OpenDataPath, Global.WorkDataPath, false, false);
  if (!built) {
    ClearCurrentDBDFile();
    SetHubMasterForm({}, {});
  }
  CreateDataFileUserLock();
  return built;
}

}  // namespace

DesignerHubSession OpenDesignerHub() {
  try {
    Query query(Global.WorkMainPath);
    query.SetSQL("Delete from `CB24` Where `IsDummy` = :iSW");
    query.ParamByName("iSW").SetAsBoolean(true);
    query.ExecSQL();
  } catch (const std::exception&) {
    // Dummy rows left behind do no harm; the editors skip them.
  }
  DesignerHubSession session;
  session.ShownFolder = Global.MasterFormFolder;
  session.ShownName = Global.MasterFormName;
  session.ShownThreeDecimal = Global.ThreeDecimalMode;
  return session;
}

std::string HubLibraryLabel() {
  if (LibraryLoaded()) return Global.LibraryFolder + Global.LibraryFileName;
  if (!Global.LibraryFilePath.empty()) return "(" + Global.LibraryFilePath + ")";
  return {};
}

bool ReadHubMasterForm(const std::string& path) {
  // Copies are needed because Global is overwritten before it is known whether the new file can be
  // read.
  const std::string keptFolder = Global.MasterFormFolder;
  const std::string keptName = Global.MasterFormName;
  SetHubMasterForm(FolderOfPath(path), NameOfPath(path));
  PrepareHubMainFolder();
  if (ReadDBTFile(path, Global.WorkMainPath, false, true)) return true;
  SetHubMasterForm(keptFolder, keptName);
  // The failed read may have left rows behind, so the folder is prepared afresh. The former form
  // then comes back as its file holds it; if there was none, the empty tables stay.
  PrepareHubMainFolder();
  if (!Global.MasterFormFile.empty()) ReadDBTFile(Global.MasterFormFile, Global.WorkMainPath, false, true);
  return false;
}

bool ChooseHubMasterForm() {
  OpenDialogRequest request;
  request.DefaultExtension = ".DBT";
  request.InitialFolder = Global.MasterFormFolder;
  request.Filter = LocalizeWording("主表單檔|*.DBT"_b5);
  const std::string chosen = ShowOpenDialog(request).Path;
  if (chosen.empty()) return false;
  if (LocalFileExists(chosen)) {
    // A file that cannot be read leaves the previous one, and its editor
    // opens on that.
    ReadHubMasterForm(chosen);
    return true;
  }
  if (ShowMessageBox(LocalizeWording("要建立新的主表單檔嗎 ?"_b5), mtConfirmation, mbYes | mbNo) != mrYes)
    return false;
  std::string named;
  // A refused name returns before Global or the work folder is touched, so the form loaded before
  // stays.
  if (!CheckFileExt(chosen, "DBT", named, true)) return false;
  const std::string path = ExpandFileName(named);
  SetHubMasterForm(FolderOfPath(path), NameOfPath(path));
  PrepareHubMainFolder();
  return true;
}

HubLibraryChoice ChooseHubLibrary() {
  OpenDialogRequest request;
  request.DefaultExtension = ".DBL";
  request.Filter = LibraryFilter();
  if (LibraryLoaded()) {
    request.InitialFolder = Global.LibraryFolder;
    request.FileName = Global.LibraryFileName;
  } else if (!Global.LibraryFilePath.empty()) {
    request.InitialFolder = FolderOfPath(Global.LibraryFilePath);
    request.FileName = NameOfPath(Global.LibraryFilePath);
  } else {
    request.InitialFolder = Global.MasterFormFolder;
  }
  const std::string chosen = ShowOpenDialog(request).Path;
  if (chosen.empty()) return HubLibraryChoice::Unchanged;
  if (LocalFileExists(chosen)) {
    const std::string path = ExpandFileName(chosen);
    // The library already loaded is opened without reading it again, since a new read would put
    // the file's content in place of the current work tables.
    if (LibraryLoaded() && path == Global.LibraryFolder + Global.LibraryFileName)
      return HubLibraryChoice::Opened;
    if (!ReadHubLibrary(path)) return HubLibraryChoice::Unloaded;
    // Set only after a successful read. After a failed one, the label and the next dialog still
    // offer the library read last.
    Global.LibraryFilePath = path;
    return HubLibraryChoice::Opened;
  }
  if (ShowMessageBox(LocalizeWording("要建立新的副表單檔嗎 ?"_b5), mtConfirmation, mbYes | mbNo) != mrYes) {
    SetHubLibrary({});
    ClearWorkFolder(Global.WorkLibraryPath);
    return HubLibraryChoice::Unloaded;
  }
  std::string named;
  if (!CheckFileExt(chosen, "DBL", named, true)) return HubLibraryChoice::Unchanged;
  // These steps make the new library count as loaded with prepared tables. LibraryFilePath stays
  // as it was, because no file has been read.
  SetHubLibrary(ExpandFileName(named));
  Global.LibraryFileDate = std::string(kNewestLibraryDate);
  PrepareLibraryFolder(Global.WorkLibraryPath);
  return HubLibraryChoice::Opened;
}

bool EnsureLibraryLoaded() {
  if (LibraryLoaded()) return true;
  OpenDialogRequest request;
  request.DefaultExtension = ".DBL";
  request.InitialFolder = Global.MasterFormFolder;
  request.Filter = LibraryFilter();
  const std::string chosen = ShowOpenDialog(request).Path;
  // Unlike in ChooseHubLibrary, a name that does not exist counts as no choice, as there is
  // nothing to read.
  if (chosen.empty() || !LocalFileExists(chosen)) return false;
  const std::string path = ExpandFileName(chosen);
  if (!ReadHubLibrary(path)) return false;
  Global.LibraryFilePath = path;
  return true;
}

bool CloseDesignerHub(DesignerHubSession& session, MainWindowState& state) {
  // This test only sets the mark and never takes it back, so a session already marked is rebuilt
  // even when nothing differs. For example, a hub opened on A.DBT that now holds B.DBT differs in
  // ShownName and is marked.
  if (Global.MasterFormFolder != session.ShownFolder || Global.MasterFormName != session.ShownName ||
      Global.ThreeDecimalMode != session.ShownThreeDecimal)
    session.Reload = true;
  if (!session.Reload) return false;
  // The master form of the open data file is read again as the current one,
  // so its codes and switches are those of the file as saved.
  SetHubMasterForm(session.ShownFolder, session.ShownName);
  // With no master form at opening there is nothing to load and the close goes on; a load that
  // fails ends it before the data work is touched by the rebuild.
  if (!Global.MasterFormFile.empty() && !LoadMasterForm(state, Global.MasterFormFile)) return false;
  // Saving has to come before RebuildDataWork, which clears the data work folder and reads the
  // file again: rows not yet written would be lost.
  if (!Global.WorkFileSaved && !Global.OpenDataPath.empty()) {
    if (ShowMessageBox(LocalizeWording("這份資料已被更改，要存檔嗎 ?"_b5), mtConfirmation, mbYes | mbNo) !=
        mrYes)
      return false;
    if (!SaveWorkFileToDBD()) return false;
  }
  return RebuildDataWork();
}

}  // namespace vyr
