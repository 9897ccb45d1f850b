#include "session/workfiles/DefaultWork.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/PathParts.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/system/UserSettings.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "session/ButtonHighlight.h"
#include "session/MainWindowState.h"
#include "session/datafile/DataFileLoading.h"
#include "session/workfiles/DataFileLabels.h"
#include "session/workfiles/MasterForms.h"
#include "session/workfiles/WorkFileHooks.h"
#include "shell/startup/UserTempSettings.h"

namespace vyr {

using namespace literals;

namespace {

// The customer short name's header role: a data file started from the
// command line gets the command line's customer there.
constexpr int kCustomerRole = 93;

// A bare data file name is taken, and created, in the user's data folder
// as every default is (the program folder is read only); a bare master
// form in the program folder, beside the program's own forms. A name
// without extension gets the given one.
std::string CommandLineFile(std::string path, const std::string& extension) {
  if (FolderOfPath(path).empty())
    path = (extension == ".DBD" ? UserFilesFolder() : AddPathBackslash(Global.ProgramPath)) + path;
  if (!ExtractFileExt(NameOfPath(path)).empty()) return path;
  // A data file named without extension is the existing one, whatever
  // capitals its extension has.
  if (extension == ".DBD") return DBDFilePathOf(FolderOfPath(path), NameOfPath(path));
  return path + extension;
}

// Under the import profile an export-side data file counts as import, and
// the other way round.
void AlignDataIEType() {
  std::string& type = Global.DataIEType;
  if (Global.IEType == "I" && (type == "E" || type == "X")) type = "I";
  if (Global.IEType == "E" && (type == "I" || type == "Y" || type == "T")) type = "E";
}

// The open data file's registry row: its operator, creation day and the
// transit type.
void ReadRegistryRowOfOpenFile() {
  TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  try {
    Query rows("");
    rows.SetSQL("Select `OPName`, `CreateDate`, `IEType` From `FileMgr`");
    AddFileKeyCondition(rows, slot.Folder, slot.Name);
    rows.Open();
    if (rows.IsEmpty()) return;
    slot.Operator = rows.FieldByName("OPName").AsString();
    std::string created;
    if (!rows.FieldByName("CreateDate").IsNull())
      created = FormatDateTimeGeneral("yyyy/mm/dd", rows.FieldByName("CreateDate").AsDateTime());
    created = created.size() > 6 ? created.substr(created.size() - 6) : created;
    std::erase(created, '/');
    Global.DataCreateMonthDay = created;
    if (rows.FieldByName("IEType").AsString() == "T") Global.DataIEType = "T";
  } catch (const DbError&) {
  }
}

bool AskCreateCommandLineFile(const std::string& path) {
  const std::string question = path + "\r\n" + LocalizeWording("找不到這個 DBD 資料檔 !"_b5) + "\r\n\r\n" +
                               LocalizeWording("建立新檔嗎 ?"_b5);
  return ShowMessageBox(question, mtConfirmation, mbYes | mbNo) == mrYes;
}

// A data file started from the command line is saved at once, with the
// customer the command line names.
void SaveNewCommandLineFile() {
  const int customerEntry = Global.Roles.EY[kCustomerRole];
  if (customerEntry > 0) {
    try {
      WriteEntryFieldIn(Global.WorkDataPath, customerEntry, Global.CommandLine.Customer);
    } catch (const DbError&) {
    }
  }
  Global.SaveOriginTag = "VYR.LoadDefaultWork";
  if (WriteDBDFile(Global.WorkDataPath, Global.OpenDataPath, true, true, false, false, false, false))
    Global.WorkFileSaved = true;
}

bool LoadDefaultDataFile(MainWindowState& state, const std::string& dataFile) {
  bool present = LocalFileExists(dataFile);
  if (!present && state.WorkFromCommandLine) present = AskCreateCommandLineFile(dataFile);
  if (!present || !LoadOrCreateDataFile(dataFile, state.WorkFromCommandLine, false, true)) return false;
  AlignDataIEType();
  UpdateLockMenus(state);
  HighlightMainButton(state, "B_Btn");
  state.DataNameLabel = Global.OpenDataBareName;
  ShowDataFileState(state);
  LoadMainWorkFileInfo();
  ReadRegistryRowOfOpenFile();
  ShowIETypeLabel(state);
  if (state.WorkFromCommandLine && !LocalFileExists(Global.OpenDataPath)) SaveNewCommandLineFile();
  return true;
}

void SwitchProfile(MainWindowState& state, const std::string& letter) {
  SaveCurrentWorkDefaults();
  Global.IEType = letter;
  Global.DataIEType.clear();
  if (const auto& fileManager = InstalledWorkFileHooks().SetFileManagerIEType) fileManager(letter);
  LoadDefaultWork(state, LocalizeWording(letter == "I" ? Global.ImportSectionName : Global.ExportSectionName),
                  false);
  if (Global.DataIEType.empty()) Global.DataIEType = Global.IEType;
}

}  // namespace

void RememberWorkDefaults() {
  Global.DefaultTable = Global.MasterFormFile;
  if (!Global.CurrentDataFolder.empty()) Global.DefaultDataPath = Global.CurrentDataFolder;
  Global.DefaultDataName = Global.OpenDataPath;
}

void SaveCurrentWorkDefaults() {
  RememberWorkDefaults();
  SaveWorkDefaults();
}

void LoadDefaultWork(MainWindowState& state, const std::string& profile, bool fromCommandLine) {
  if (const auto& reset = InstalledWorkFileHooks().ResetEDIMessageChoice) reset();
  state.CurrentButtonName = "T_Btn";
  state.TableNameLabel.clear();
  state.DataNameLabel.clear();
  ShowDataFileState(state);

  LoadUserTempSettings(profile, utWorkDefaults);
  std::string masterForm = Global.DefaultTable;
  std::string dataFile = Global.DefaultDataName;
  Global.CurrentDataFolder = Global.DefaultDataPath;

  const CommandLineValues& command = Global.CommandLine;
  state.WorkFromCommandLine = fromCommandLine && !command.DBT.empty() && !command.DBD.empty();
  if (state.WorkFromCommandLine && !command.IE.empty()) {
    Global.IEType = command.IE;
    masterForm = CommandLineFile(command.DBT, ".DBT");
    dataFile = CommandLineFile(command.DBD, ".DBD");
    Global.CurrentDataFolder = FolderOfPath(dataFile);
  }
  if (Global.CurrentDataFolder.empty()) {
    Global.CurrentDataFolder = FolderOfPath(dataFile);
    if (Global.CurrentDataFolder.empty()) Global.CurrentDataFolder = FolderOfPath(masterForm);
    if (Global.CurrentDataFolder.empty()) Global.CurrentDataFolder = UserFilesFolder();
  }
  ShowIETypeCaptions(state);

  if (!LocalFileExists(masterForm)) masterForm.clear();
  Global.MasterFormFile = masterForm;
  bool dataLoaded = false;
  if (!masterForm.empty() && LoadMasterForm(state, masterForm)) {
    HighlightMainButton(state, "D_Btn");
    if (!dataFile.empty()) dataLoaded = LoadDefaultDataFile(state, dataFile);
  }
  // The labels say no data file is open: the file of the work before is
  // not kept open behind them, where a later save would write into it.
  if (!dataLoaded && !Global.OpenDataPath.empty()) {
    ReleaseDataFileUserLock();
    ClearCurrentDBDFile();
  }
  LoadUserTempSettings("VYR2ndFile", utOpenFileSlots);
}

void ShowIETypeCaptions(MainWindowState& state) {
  const bool exportProfile = Global.IEType != "I";
  state.Entry("MenuImport").Checked = Global.IEType == "I";
  state.Entry("MenuExport").Checked = Global.IEType == "E";
  const std::string side = exportProfile ? "轉入進口資料"_b5 : "轉入出口資料"_b5;
  state.Entry("S_Btn").Caption = LocalizeWording(side + " <S>");
  state.Entry("MenuExchangeData").Caption = LocalizeWording(side + " ( &S )");
  ShowIETypeLabel(state);
}

void MenuImportClick(MainWindowState& state) { SwitchProfile(state, "I"); }

void MenuExportClick(MainWindowState& state) { SwitchProfile(state, "E"); }

void ImportExportLabelClick(MainWindowState& state) {
  SwitchProfile(state, state.Entry("MenuImport").Checked ? "E" : "I");
  ShowIETypeLabel(state);
}

}  // namespace vyr
