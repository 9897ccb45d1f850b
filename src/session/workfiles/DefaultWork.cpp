#include "session/workfiles/DefaultWork.h"

#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/files/PathParts.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RowTools.h"
#include "common/system/UserSettings.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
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
// as every default is (the program folder is read only). A name without
// extension gets the given one.
std::string CommandLineFile(std::string path, const std::string& extension) {
  if (FolderOfPath(path).empty()) path = UserFilesFolder() + path;
  if (!ExtractFileExt(NameOfPath(path)).empty()) return path;
  // A data file named without extension is the existing one, whatever
  // capitals its extension has.
  if (extension == ".DBD") return DBDFilePathOf(FolderOfPath(path), NameOfPath(path));
  return path + extension;
}

// A bare master form name is looked for among the master forms: in the
// folder of the master form in use (or of the profile's default one), then
// among the program's starter forms, then in the program folder itself. Not
// found anywhere, it names the starter forms' folder, where the message
// says it was looked for.
std::string CommandLineMasterForm(const std::string& name, const std::string& defaultForm) {
  std::string file = name;
  if (ExtractFileExt(NameOfPath(file)).empty()) file += ".DBT";
  if (!FolderOfPath(file).empty()) return file;
  const std::string folders[] = {Global.MasterFormFolder, FolderOfPath(defaultForm),
                                 StarterMasterFormFolder(), AddPathBackslash(Global.ProgramPath)};
  for (const std::string& folder : folders)
    if (!folder.empty() && LocalFileExists(AddPathBackslash(folder) + file))
      return AddPathBackslash(folder) + file;
  return StarterMasterFormFolder() + file;
}

// What the start's command line asked for and the program cannot do,
// told once after the login: a first argument that is neither a folder
// nor a named value, work named without all of its type, master form and
// data file, and a master form that is not there.
void TellCommandLineProblems(const std::string& masterForm) {
  std::vector<std::string> lines;
  const std::string first = Trim(Global.CommandArg1);
  if (!first.empty() && first[0] != '-' && !FolderExists(first))
    lines.push_back(LocalizeWording("命令列的第一個參數 ["_b5) + first +
                    LocalizeWording("] 不是資料夾 (VYR.INI 所在的資料夾)，已略過 !"_b5));
  const CommandLineValues& command = Global.CommandLine;
  std::string missing;
  const std::pair<const std::string*, const char*> parts[] = {
      {&command.IE, "-IE:進出口別 (I 或 E)"}, {&command.DBT, "-DBT:主表單檔"}, {&command.DBD, "-DBD:資料檔"}};
  bool any = false;
  for (const auto& [value, caption] : parts) {
    any = any || !value->empty();
    if (value->empty()) missing += (missing.empty() ? std::string() : "、"_b5) + Utf8ToBig5(caption);
  }
  if (any && !missing.empty())
    lines.push_back(LocalizeWording("命令列缺少 "_b5) + missing +
                    LocalizeWording("，未載入命令列的主表單檔及資料檔 !"_b5));
  if (!masterForm.empty() && !LocalFileExists(masterForm))
    lines.push_back(LocalizeWording("找不到命令列的主表單檔 !"_b5) + "\r\n" + masterForm);
  if (lines.empty()) return;
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n\r\n") + line;
  text += "\r\n\r\n" + LocalizeWording("命令列的寫法：vyr -IE:I -DBT:VYRIStarter.DBT -DBD:A1150001.DBD"_b5);
  ShowMessageBox(text, mtWarning, mbOK);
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
    KeepOpenFileCreationMark(rows);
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
// customer the command line names, and registered as a file made by the
// load command is: the user logged in, today's date and the customer.
void SaveNewCommandLineFile() {
  const int customerEntry = Global.Roles.EY[kCustomerRole];
  if (customerEntry > 0) {
    try {
      WriteEntryFieldIn(Global.WorkDataPath, customerEntry, Global.CommandLine.Customer);
    } catch (const DbError&) {
    }
  }
  Global.SaveOriginTag = "VYR.LoadDefaultWork";
  if (!WriteDBDFile(Global.WorkDataPath, Global.OpenDataPath, true, true, false, false, false, false)) return;
  Global.WorkFileSaved = true;
  const std::string customer = Trim(Global.CommandLine.Customer);
  RegisterDataFileInFileMgr(Global.OpenDataPath, customer.empty() ? LocalizeWording("未定"_b5) : customer);
  ReadRegistryRowOfOpenFile();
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
    masterForm = CommandLineMasterForm(command.DBT, masterForm);
    dataFile = CommandLineFile(command.DBD, ".DBD");
    Global.CurrentDataFolder = FolderOfPath(dataFile);
  }
  if (fromCommandLine && Global.AutomationState == 0)
    TellCommandLineProblems(state.WorkFromCommandLine && !command.IE.empty() ? masterForm : std::string());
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
