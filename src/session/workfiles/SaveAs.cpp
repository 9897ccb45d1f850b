#include "session/workfiles/SaveAs.h"

#include <vector>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryRowLocation.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "session/workfiles/DataFileLabels.h"
#include "session/workfiles/MasterForms.h"

namespace vyr {

using namespace literals;

namespace {

// The work folder's note of the data file it was read from. The writer only
// saves a work folder into the file its note names, so the note names the
// new file for the write and gets its old text back when the write fails.
class DataNameNote {
 public:
  explicit DataNameNote(const std::string& workFolder)
      : file_(AddPathBackslash(workFolder) + "DataName.SYS") {
    existed_ = LocalFileExists(file_) && ReadWholeFile(file_, oldBytes_);
  }
  // A failure here is left to the writer, which then refuses the save.
  void Name(const std::string& dataFile) {
    std::vector<std::string> lines;
    ReadLineFile(file_, lines);
    if (lines.empty()) lines.emplace_back();
    lines[0] = dataFile;
    WriteLineFile(file_, lines);
  }
  void Restore() {
    if (existed_)
      WriteFileAtomically(file_, oldBytes_);
    else
      ForceDeleteFile(file_);
  }

 private:
  std::string file_;
  std::string oldBytes_;
  bool existed_ = false;
};

// The old file's registry row copied as the new file's row; a row that
// cannot be posted is dropped and the old row stays.
void RegisterSavedCopy(const std::string& oldFolder, const std::string& oldName, const std::string& newFolder,
                       const std::string& newName) {
  try {
    Table registry(FileMgrTableName());
    registry.Open();
    if (!LocateFileMgrRow(registry, oldFolder, oldName, false)) return;
    std::vector<Variant> values;
    for (int index = 0; index < registry.FieldCount(); ++index)
      values.push_back(registry.Fields(index).Value());
    registry.Append();
    try {
      for (int index = 0; index < registry.FieldCount(); ++index)
        registry.Fields(index).SetValue(values[static_cast<std::size_t>(index)]);
      registry.FieldByName("FilePath").SetAsString(newFolder);
      registry.FieldByName("FileName").SetAsString(newName);
      registry.FieldByName("OPName").SetAsString(Global.OPName);
      registry.Post();
    } catch (const DbError&) {
      registry.Cancel();
    }
  } catch (const DbError&) {
    // The registry is out of reach: the new file is saved all the same.
  }
}

// The open file's name with "-01", "-02" ... added, the first that names no
// file in its folder; the open name itself when all are taken.
std::string FreeNameBesideOpenFile() {
  const std::string stem = RemoveDBDExt(Global.OpenDataName);
  for (int n = 1; n <= 99; ++n) {
    const std::string name = stem + (n < 10 ? "-0" : "-") + std::to_string(n) + ".DBD";
    if (!LocalFileExists(Global.OpenDataFolder + name)) return name;
  }
  return Global.OpenDataName;
}

bool SaveOpenDataFileAsNamed(const std::string& proposed) {
  SaveDialogRequest request;
  request.Title = LocalizeWording(Global.OpenDataName + " 另存新檔為 ..."_b5);
  request.InitialFolder = Global.OpenDataFolder;
  request.FileName = proposed;
  const std::string chosen = ShowSaveDialog(request);
  if (chosen.empty()) return false;

  ReleaseDataFileUserLock();
  const std::string oldFolder = Global.OpenDataFolder;
  const std::string oldName = RemoveFileExt(Global.OpenDataName);
  const std::string newFolder = FolderOfPath(chosen);
  const std::string newBareName = RemoveFileExt(NameOfPath(chosen));
  // Saving over an existing data file writes that file, whatever capitals
  // its extension has.
  const std::string chosenName = NameOfPath(chosen);
  const std::string newPath =
      DBDFilePathOf(newFolder, RemoveDBDExt(chosenName) != chosenName ? chosenName : newBareName);

  DataNameNote note(Global.WorkDataPath);
  note.Name(newPath);
  Global.SaveOriginTag = "VYR.MenuSaveAsClick";
  const bool written = WriteDBDFile(Global.WorkDataPath, newPath, true, true, false, false, false, false);
  if (written) {
    RegisterSavedCopy(oldFolder, oldName, newFolder, newBareName);
    SetCurrentDBDFile(newPath);
    Global.WorkFileSaved = true;
    // The file just written holds every edit of the work folder.
    TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
    slot.Operator = Global.OPName;
    slot.Modified = false;
  } else {
    note.Restore();
  }
  CreateDataFileUserLock();
  return written;
}

}  // namespace

bool SaveOpenDataFileAs() { return SaveOpenDataFileAsNamed(Global.OpenDataName); }

bool SaveOpenDataFileAsNewName() { return SaveOpenDataFileAsNamed(FreeNameBesideOpenFile()); }

bool MenuSaveAsClick(MainWindowState& state) {
  if (state.DataNameLabel.empty()) {
    // Says what is missing: the master form or the data file.
    RequireDataFile(state, true);
    return false;
  }
  if (!SaveOpenDataFileAs()) return false;
  state.DataNameLabel = Global.OpenDataBareName;
  ShowIETypeLabel(state);
  return true;
}

}  // namespace vyr
