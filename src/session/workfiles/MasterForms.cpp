/*
 * Reads a master form into its work folder and brings the session into line with it: value
 * switches, profile, recent files, field codes and table label. LoadMasterForm sets the form's
 * folder and name before reading, but MasterFormFile only after success, so that on failure it
 * still tells which form to read back. A non-empty TableNameLabel is the sign of a loaded form;
 * RequireMasterForm tests it and RequireDataFile builds on that.
 */
#include "session/workfiles/MasterForms.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/datafile/RoleFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/messages/XNoMapFields.h"
#include "common/text/Wording.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "session/workfiles/DataFileCommands.h"
#include "session/workfiles/DefaultWork.h"
#include "session/workfiles/RecentFiles.h"
#include "session/workfiles/WorkFileHooks.h"
#include "shell/startup/UserTempSettings.h"

namespace vyr {

using namespace literals;

namespace {

// The work folder is emptied before the new file is read, so a failed read has already cost the
// previous form its tables. That is why LoadMasterForm has to read the previous form again.
bool ReadMasterFormTables(const std::string& path) {
  ClearWorkFolder(Global.WorkMainPath);
  try {
    CreateDBTTables(Global.WorkMainPath);
    FillCB2F0Defaults(Global.WorkMainPath);
  } catch (const DbError&) {
    // The reader meets the missing tables and reports them itself.
  }
  return ReadDBTFile(path, Global.WorkMainPath, true, true);
}

// The starter master forms are named by their profile: VYRI... import,
// VYRE... export.
void SwitchProfileByName(MainWindowState& state, const std::string& name) {
  if (state.WorkFromCommandLine) return;
  // Compared in capitals, so "vyriStarter.dbt" selects import just as "VYRIStarter.DBT" does. A
  // name with neither beginning leaves the profile alone.
  const std::string upper = Big5UpperCase(name);
  std::string profile;
  if (upper.starts_with("VYRI")) {
    Global.IEType = "I";
    profile = Global.ImportSectionName;
  } else if (upper.starts_with("VYRE")) {
    Global.IEType = "E";
    profile = Global.ExportSectionName;
  } else {
    return;
  }
  Global.DataIEType = Global.IEType;
  // Loads the work defaults of the profile just chosen; the captions are set afterwards, from the
  // new IEType.
  LoadUserTempSettings(LocalizeWording(profile), utWorkDefaults);
  ShowIETypeCaptions(state);
}

}  // namespace

std::string StarterMasterFormFolder() { return AddPathBackslash(Global.ProgramPath) + "MasterForms/"; }

bool LoadMasterForm(MainWindowState& state, const std::string& path) {
  const std::string fullPath = ExpandFileName(path);
  // Checked before anything in Global changes, so a missing file leaves the loaded form as it is.
  if (path.empty() || !LocalFileExists(fullPath)) return false;
  const std::string previousFolder = Global.MasterFormFolder;
  const std::string previousName = Global.MasterFormName;
  Global.MasterFormFolder = FolderOfPath(fullPath);
  Global.MasterFormName = NameOfPath(fullPath);
  if (!ReadMasterFormTables(fullPath)) {
    // A form that cannot be read changes nothing: the previous form is read
    // back and stays with the open data file. Only when that fails too is
    // the work left without a master form, and then without its data file.
    Global.MasterFormFolder = previousFolder;
    Global.MasterFormName = previousName;
    const std::string previous = Global.MasterFormFile;
    // LoadDefaultWork puts the path into MasterFormFile before it calls, so the "previous" form
    // can be the very one that just failed. Reading it again would be no way back.
    const bool samePath = previous == path || previous == fullPath;
    // The last term does the reading back. When it succeeds the block is skipped, and the label
    // and MasterFormFile stay as they were.
    if (previous.empty() || samePath || !ReadMasterFormTables(previous)) {
      state.TableNameLabel.clear();
      Global.MasterFormFile.clear();
      if (!Global.OpenDataPath.empty()) MenuCloseFileClick(state);
    }
    return false;
  }
  Global.UseNX101Origin = GetFieldDefNo("FI69").DoIt;
  ReadValueSwitches();
  // Decided by the file name alone: "MyXml.DBT" counts as an XML form. It is set after
  // ReadValueSwitches so that this call cannot replace it.
  Global.ValueSwitches.XMLForm = Big5UpperCase(Global.MasterFormName).find("XML") != std::string::npos;
  // May change Global.IEType, so it has to run before the recent files are loaded and before the
  // reply reports are told the type.
  SwitchProfileByName(state, Global.MasterFormName);
  LoadRecentFiles(state, Global.IEType);
  Global.MasterFormFile = Global.MasterFormFolder + Global.MasterFormName;
  // The data-file writer records the master form a data file was made with.
  Global.LoadedMasterFormPath = Global.MasterFormFile;
  // Cut at the first dot, so "Form.2.DBT" shows as "Form"; a name without a dot is shown whole.
  state.TableNameLabel = Global.MasterFormName.substr(0, Global.MasterFormName.find('.'));
  LoadFieldCodes();
  LoadETradeFieldNumbers();
  if (const auto& reports = InstalledWorkFileHooks().SetReplyReportIEType) reports(Global.IEType);
  return true;
}

void MenuLoadTableClick(MainWindowState& state) {
  OpenDialogRequest request;
  request.Title = LocalizeWording("載入主表單檔"_b5);
  request.DefaultExtension = ".DBT";
  request.Filter = LocalizeWording("主表單檔 [*.DBT]|*.DBT"_b5);
  request.InitialFolder =
      Global.MasterFormFolder.empty() ? StarterMasterFormFolder() : Global.MasterFormFolder;
  request.FileMustExist = true;
  request.FilterIndex = 1;
  const OpenDialogAnswer answer = ShowOpenDialog(request);
  if (answer.Path.empty()) return;
  // A cancelled dialog or a form that does not load never gets to this close.
  if (LoadMasterForm(state, answer.Path)) MenuCloseFileClick(state);
}

bool RequireMasterForm(MainWindowState& state, bool warn) {
  if (!state.TableNameLabel.empty()) return true;
  if (warn) ShowMessageBox(LocalizeWording("主表單檔尚未載入 !"_b5), mtWarning, mbOK);
  return false;
}

bool RequireDataFile(MainWindowState& state, bool warn) {
  // The master form is asked for first, so the user gets one message at a time: without a form,
  // nothing is said about the data file.
  if (RequireMasterForm(state, warn)) {
    if (!Global.OpenDataBareName.empty()) return true;
    if (warn) ShowMessageBox(LocalizeWording("資料檔尚未載入 !"_b5), mtWarning, mbOK);
  }
  // Reached after either failure, with or without warn, so that a pending switch does not wait for
  // the next editor that opens.
  Global.EditorSwitchToEntry = -1;
  Global.EditorSwitchToBody = -1;
  Global.ReportedFieldRef.clear();
  Global.ReportedMessageKind.clear();
  return false;
}

}  // namespace vyr
