/*
 * Runs the main window's commands on the data file: choosing, editing, saving, closing and
 * switching. The open file is shared state: its path, bare name and saved flag sit in Global, its
 * contents in the work folder, and MainWindowState holds what the window shows. Closing and
 * switching empty the work folder, so both write unsaved work first and stop when that fails. The
 * name label has to be set before ShowDataFileState, which reads it.
 */
#include "session/workfiles/DataFileCommands.h"

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileLocks.h"
#include "common/files/FileHelpers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/system/UserSettings.h"
#include "common/text/TableWording.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"
#include "session/ButtonHighlight.h"
#include "session/MainWindowState.h"
#include "session/datafile/DataFileLoading.h"
#include "session/openfile/OpenFile.h"
#include "session/workfiles/DataFileLabels.h"
#include "session/workfiles/DefaultWork.h"
#include "session/workfiles/MasterForms.h"
#include "session/workfiles/RecentFiles.h"
#include "session/workfiles/WorkFileHooks.h"

namespace vyr {

using namespace literals;

namespace {

// A failed write leaves WorkFileSaved as it was, so a later close or switch still sees unsaved
// work and tries the write again.
bool SaveOpenDataFile() {
  const bool saved = SaveWorkFileToDBD();
  if (saved) Global.WorkFileSaved = true;
  return saved;
}

// Kind 1 goes to the entry editor with the row alone; other kinds go to the body editor with kind,
// row and field. Callers make sure with RequireDataFile that a data file is open. An editor whose
// hook is not installed is skipped, and the band is still refreshed.
void OpenEditorAtFoundPlace(MainWindowState& state, const FileManagerResult& found) {
  const WorkFileHooks& hooks = InstalledWorkFileHooks();
  if (found.Kind == 1) {
    if (hooks.OpenEntryEditor) hooks.OpenEntryEditor(found.Row);
  } else if (hooks.OpenBodyEditor) {
    hooks.OpenBodyEditor(found.Kind, found.Row, found.Field);
  }
  ShowRecentFiles(state);
  // Read after the editor returns, so the label names the file of the slot that is current by
  // then.
  state.DataNameLabel = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Name;
  ShowDataFileState(state);
}

}  // namespace

void MenuLoadDataClick(MainWindowState& state) {
  if (!RequireMasterForm(state, true)) return;
  FileManagerResult found;
  if (Global.FileManager) {
    if (const auto& show = InstalledWorkFileHooks().ShowFileManager) found = show(Global.DatabaseMode, 0);
  } else {
    if (!ChooseDataFile(state)) return;
    // Without the file manager the dialog is the way files are opened: a new
    // file is registered as the file manager would, and the file joins the
    // recent list, so that it can be found and reopened later.
    if (!LocalFileExists(Global.OpenDataPath) && SaveOpenDataFile())
      RegisterDataFileInFileMgr(Global.OpenDataPath, LocalizeWording("未定"_b5));
    // The file is looked for again because a new one whose first save failed is still not on disk
    // and must stay off the recent list.
    if (LocalFileExists(Global.OpenDataPath)) AddRecentFile(state, Global.IEType, Global.OpenDataPath);
  }
  UpdateLockMenus(state);
  state.DataNameLabel = Global.OpenDataBareName;
  ShowDataFileState(state);
  ShowIETypeLabel(state);
  if (!Global.OpenDataBareName.empty()) HighlightMainButton(state, "B_Btn");
  // The band above is refreshed whatever the file manager answered; the recent list and the editor
  // below need an Ok answer.
  if (!found.Ok) return;
  AddRecentFile(state, Global.IEType, Global.OpenDataPath);
  // Kind -1 is an answer without a found place: the file joins the recent list, but no editor
  // opens.
  if (found.Kind != -1 && RequireDataFile(state, true)) OpenEditorAtFoundPlace(state, found);
}

void MenuEditBodyClick(MainWindowState& state) {
  if (!RequireDataFile(state, true)) return;
  OpenEditorAtFoundPlace(state, FileManagerResult{});
}

void MenuEditEntryClick(MainWindowState& state) {
  if (!RequireDataFile(state, true)) return;
  OpenEditorAtFoundPlace(state, FileManagerResult{true, 1, -1, -1});
}

void MenuEditClick(MainWindowState& state) {
  if (!RequireDataFile(state, true)) return;
  if (const auto& open = InstalledWorkFileHooks().OpenDataEditors) open();
  ShowRecentFiles(state);
  state.DataNameLabel = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Name;
  ShowDataFileState(state);
}

bool ChooseDataFile(MainWindowState& /*state*/) {
  OpenDialogRequest request;
  request.Title = LocalizeWording("載入資料檔"_b5);
  request.DefaultExtension = ".DBD";
  request.Filter = LocalizeWording("資料檔(*.DBD)|*.DBD"_b5 + BuildDataFileFilter());
  request.InitialFolder = Global.CurrentDataFolder;
  // Allows the name of a file that does not exist yet; MenuLoadDataClick then saves and registers
  // it as a new one.
  request.FileMustExist = false;
  request.FilterIndex = 1;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Path.empty()) return false;
  // Filter 1 is *.DBD and the kinds from BuildDataFileFilter come after it, so the chosen index
  // goes along with the path.
  return OpenDataFile(answer.Path, answer.FilterIndex, false, "", true, true);
}

bool MenuSaveDataClick(MainWindowState& state) {
  if (state.DataNameLabel.empty()) {
    // Says what is missing: the master form or the data file.
    RequireDataFile(state, true);
    return false;
  }
  return SaveOpenDataFile();
}

bool MenuCloseFileClick(MainWindowState& state) {
  // Emptying the work folder throws away what it holds: a file whose last
  // write failed keeps it until a write succeeds.
  if (!Global.WorkFileSaved && !Global.OpenDataPath.empty() && !SaveOpenDataFile()) return false;
  // The lock and the work defaults are dealt with while this is still the open file;
  // ClearCurrentDBDFile then forgets it.
  ReleaseDataFileUserLock();
  SaveCurrentWorkDefaults();
  ClearCurrentDBDFile();
  ClearWorkFolder(Global.WorkDataPath);
  Global.LastLoadedName.clear();
  Global.WorkFileSaved = true;
  state.DataNameLabel = Global.OpenDataBareName;
  ShowDataFileState(state);
  return true;
}

bool SwitchToDataFile(MainWindowState& state, const std::string& path) {
  // True here means there is nothing to switch: an empty path gives it too, so the answer alone
  // does not prove that a file is open.
  if (path.empty() || IsOpenDataFile(path)) return true;
  // Emptying the work folder would lose the open file's unsaved work.
  if (!Global.WorkFileSaved && !Global.OpenDataPath.empty() && !SaveOpenDataFile()) return false;
  // The label below is taken from Global whether or not this succeeds, so after a failure the band
  // shows what Global then holds as open.
  const bool opened = LoadOrCreateDataFile(path, false, false, false);
  state.DataNameLabel = Global.OpenDataBareName;
  ShowDataFileState(state);
  return opened;
}

}  // namespace vyr
