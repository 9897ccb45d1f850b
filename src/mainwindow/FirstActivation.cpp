/*
 * Carries the main window from its first activation to a usable state. RunFirstActivation drives
 * the sequence: the startup upgrade must succeed before table switches, login and the user session
 * follow, and then the menus are enabled. EnableMainMenus also runs the job of an automation mode,
 * which may create and open a data file, before the command line form and the later checks get
 * their turn. The steps communicate through Global and the MainWindowState, and work belonging to
 * other modules is reached through the hooks.
 */
#include "mainwindow/FirstActivation.h"
#include "session/workfiles/DataFileLabels.h"
#include "session/workfiles/DefaultWork.h"

#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/dates/Dates.h"
#include "common/db/ExportDBaseFormats.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/system/NetworkDrives.h"
#include "common/system/UserSettings.h"
#include "common/text/Wording.h"
#include "filemgr/tools/MoveJournal.h"
#include "mainwindow/MainCommands.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/MainWindowState.h"
#include "session/StartupSwitches.h"
#include "session/UserSession.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kAutomationFormNo = 16000;

// Adds a FileMgr row for the file, with today as both dates and a placeholder text as customer.
// Values are bound as parameters, so quotes in a folder or file name cannot break the statement.
void RegisterAutomationFile(const std::string& folder, const std::string& name) {
  try {
    Query insert(MainDatabaseName());
    insert.SetSQL(
        "Insert Into `FileMgr` (`Customer`, `FilePath`, `FileName`, `CreateDate`, `AppDate`, `OPName`, "
        "`IEType`) Values (:iCustomer, :iFP, :iFN, :iFileDate, :iDate, :iUser, :iIEType)");
    insert.ParamByName("iCustomer").SetAsString(LocalizeWording("未定"_b5));
    insert.ParamByName("iFP").SetAsString(Trim(folder));
    insert.ParamByName("iFN").SetAsString(Trim(name));
    insert.ParamByName("iFileDate").SetValue(SQLDateValue(Today()));
    insert.ParamByName("iDate").SetValue(SQLDateValue(Today()));
    insert.ParamByName("iUser").SetAsString(Trim(Global.OPName));
    insert.ParamByName("iIEType").SetAsString(Global.AutomationIEType);
    insert.ExecSQL();
  } catch (const std::exception&) {
    // The file is still opened; the registry row can be added by hand.
  }
}

// The entries shown as the user's settings and tables allow, before the
// working menus are enabled.
void ShowOptionalEntries(MainWindowState& state) {
  const GlobalState& g = Global;
  state.Entry("DeclareReportMenuItem").Visible =
      g.FileMgrHas.TaxAmount && g.FileMgrHas.ImportDate && g.FileMgrHasEDIPrinted;
  state.Entry("GenReportSpecMenuItem").Visible = g.RepSpecExists;
  state.Entry("SOBookingConfirmation").Visible = g.Settings.On("UsageKZWSOXML");
}

// Each warning needs its import switched on and its table flag unset; nothing is disabled here,
// the user is only told which file was looked for.
void WarnMissingEDI856() {
  const char d = kPathDelim;
  const std::string database = Global.ProgramPath + "Database" + d;
  if (Global.Settings.On("Import_EDI856") && !Global.HasEDI856)
    ShowMessageBox("找不到 "_b5 + database + "EDI856" + d + "E856Head.db", mtWarning, mbOK);
  if (Global.Settings.On("Import_EDI856V2") && !Global.HasEDI856V2)
    ShowMessageBox("找不到 "_b5 + database + "EDI856V2" + d + "FieldDesc.db", mtWarning, mbOK);
}

// Needs both a number and a mode; with either one empty, nothing is run and WorkFormNo is left
// alone.
void RunCommandLineForm(MainWindowState& state, const MainWindowHooks& hooks) {
  const CommandLineValues& values = Global.CommandLine;
  if (values.NO.empty() || values.Mode.empty()) return;
  try {
    std::size_t used = 0;
    const int number = std::stoi(values.NO, &used);
    // The number counts only if the whole text was consumed: "12" sets form 12, while "12A" stops
    // after two of three characters and leaves WorkFormNo unchanged. The mode below is still run
    // in that case.
    if (used == values.NO.size()) Global.WorkFormNo = number;
  } catch (const std::exception&) {
  }
  const std::string mode = Big5UpperCase(values.Mode);
  if (mode == "ITEM") RunMainCommand(state, -1, 'I', hooks);
  if (mode == "ENTRY") RunMainCommand(state, -1, 'U', hooks);
}

}  // namespace

// Each name stands for two menu entries, the plain one and its twin ending in "_A", and both
// always get the same visibility. A new name in the list therefore needs both entries.
void SetSpecialDataMenus(MainWindowState& state) {
  const GlobalState& g = Global;
  const auto on = [&g](const char* key) { return g.Settings.On(key); };
  const std::pair<const char*, bool> entries[] = {
      {"ImportBrevanMeunItem", on("ImportBrevan")},
      {"ExportEDI304MenuItem", g.HasEDI304 && on("Export_EDI304")},
      {"Export95aMenuItem", g.HasSI95A && on("Export_SI95A")},
      {"N1717MenuItem", on("Export_N1717")},
      {"ExportVYRText", on("DBD2TextOn")},
      {"ExportVYRXML", on("DBD2XMLOn")},
      {"ExportEDIFlatFile", false},
      {"ExportHarnelSO", on("ExportHarnelSO")},
      {"Plen5203DataItemMenu", on("Plen5203Data")},
      {"QuenmarSOItemMenu", g.HasQuenmarFolder},
      {"VelkorSOItemMenu", g.HasVelkorFolder},
  };
  bool any = false;
  for (const auto& [name, visible] : entries) {
    state.Entry(name).Visible = visible;
    state.Entry(std::string(name) + "_A").Visible = visible;
    any = any || visible;
  }
  // Only one of the two parent menus can show, chosen by the setting, and neither does when no
  // entry is visible. With just VelkorSOItemMenu visible and the setting off, ExportSpecialData
  // appears and ExportSpecialData_A stays hidden.
  const bool atMainPanel = on("ToolMenuAtMainPanel");
  state.Entry("ExportSpecialData").Visible = any && !atMainPanel;
  state.Entry("ExportSpecialData_A").Visible = any && atMainPanel;
}

// Compares the build date with the date registered in the INI file and warns on a difference,
// without stopping the program. A file that is absent or cannot be read skips the check.
void CheckProgramDate() {
  const std::string file = Global.BaseDatabasePath + "VYREXEDate.INI";
  std::vector<std::string> lines;
  if (!LocalFileExists(file) || !ReadLineFile(file, lines)) return;
  const std::string programDate = std::string(kProgramBuildDateTime).substr(0, 10);
  TDateTime built = 0;
  ParseDateText(programDate, built, false);
  static const std::string kKey = "VYREXEDate=";
  for (const std::string& line : lines) {
    if (line.rfind(kKey, 0) != 0) continue;
    const std::string registered = line.substr(kKey.size());
    TDateTime date = 0;
    // floor drops the time of day, so only the calendar day has to match. A registered text that
    // cannot be parsed counts as a mismatch and is shown as typed.
    if (ParseDateText(registered, date, false) && std::floor(date) == std::floor(built)) continue;
    ShowMessageBox("使用的程式與系統登記的日期不符 !\r\n\r\n目前使用程式的日期是："_b5 + programDate +
                       "\r\n" + "系統登記程式的日期是："_b5 + registered,
                   mtWarning, mbOK);
  }
}

// The folder comes from the first command argument, or from OpenDataFolder when the argument has
// none; the name loses its extension before the path is built. With createFirst a new file is
// written from empty work tables, and then opened by the same steps as an existing one.
bool OpenAutomationDataFile(MainWindowState& state, const MainWindowHooks& hooks, bool createFirst) {
  std::string folder = FolderOfPath(Global.CommandArg1);
  if (folder.empty()) folder = Global.OpenDataFolder;
  const std::string name = RemoveFileExt(NameOfPath(Global.CommandArg1));
  const std::string path = DBDFilePathOf(folder, name);
  const std::string work = Global.WorkDataPath;
  if (createFirst) {
    ClearWorkFolder(work);
    if (MakeWorkTables(work, false, false)) {
      // The file context is saved around the entry formulas and restored before the file is
      // written.
      PushFileContext();
      hooks.RunEntryFormulars("I", work);
      PopFileContext();
      WriteDBDFile(work, path, false, true, false, false, false, false);
    }
    RegisterAutomationFile(folder, name + ".DBD");
  }
  // Without a file at path nothing is opened, and the current folder, current file and name label
  // keep their values.
  if (!LocalFileExists(path)) return true;
  // The work folder is cleared and its tables made anew before reading, so rows of a previously
  // open file do not mix with this one.
  ClearWorkFolder(work);
  MakeWorkTables(work, false, false);
  ReadDBDToFolder(path, work, false, true);
  Global.CurrentDataFolder = folder;
  SetCurrentDBDFile(path);
  state.DataNameLabel = Global.OpenDataName;
  return true;
}

void EnableMainMenus(MainWindowState& state, const MainWindowHooks& hooks) {
  state.Entry("MMenuStart").Enabled = true;
  for (const char* menu : kWorkingMenus) state.Entry(menu).Enabled = true;
  if (Global.SettingsReadOnly) state.Entry("MenuCompany1").Enabled = false;
  HideManifestMenu(state);
  // The old button name is kept before it is overwritten, because HighlightMainButton is given
  // both: the new one in state and the previous one as an argument.
  const std::string previous = state.CurrentButtonName;
  state.CurrentButtonName = "X_Btn";
  HighlightMainButton(state, previous);
  const int mode = Global.AutomationState;
  // An automation job may need the other of import and export than the one now set. The current
  // work defaults are saved before IEType changes, and only then are the defaults for the new type
  // loaded and the menu checks and label brought into line.
  if (mode > 0 && Global.AutomationIEType != Global.IEType) {
    SaveCurrentWorkDefaults();
    Global.IEType = Global.AutomationIEType;
    Global.DataIEType.clear();
    const bool import = Global.IEType == "I";
    hooks.LoadDefaultWork(
        state, LocalizeWording(import ? Global.ImportSectionName : Global.ExportSectionName), false);
    state.Entry("MenuImport").Checked = import;
    state.Entry("MenuExport").Checked = Global.IEType == "E";
    ShowIETypeLabel(state);
  }
  // The jobs of the automation modes 1 to 5: a fresh data file for mode 2,
  // the work form 16000, then the command (mode 3 exports SI(95a)).
  static const struct {
    bool CreateFirst;
    bool WorkForm;
    char Letter;
  } kJobs[] = {
      {false, false, 'N'}, {true, true, 'U'}, {false, false, 0}, {false, true, 'P'}, {false, true, 'U'}};
  if (mode >= 1 && mode <= 5) {
    // Mode 4, for example, takes index 3: an existing file is opened, the work form is set and
    // command 'P' runs. The table must keep one row per mode, in mode order, to match the range
    // test above.
    const auto& job = kJobs[mode - 1];
    OpenAutomationDataFile(state, hooks, job.CreateFirst);
    // Set before RunMainCommand, so that the command starts with this form number.
    if (job.WorkForm) Global.WorkFormNo = kAutomationFormNo;
    // The letter 0 stands for no main command and leads to the export hook instead.
    if (job.Letter != 0)
      RunMainCommand(state, MainLetterIndex(job.Letter), 0, hooks);
    else
      hooks.Export95a();
  }
  DetectWindowsVersion();
  if (Global.Settings.On("CheckBackupDate") && Global.LoggedIn) hooks.BackupReminder();
}

// Does nothing once FirstActivation is false. The order matters throughout: a failed upgrade
// returns before settings, moves, login or menus are touched, and the login comes before the
// session is prepared and the menus are enabled.
void RunFirstActivation(MainWindowState& state, const MainWindowHooks& hooks) {
  if (!state.FirstActivation) return;
  ResetMainMenus(state);
  if (!hooks.StartupUpgrade()) {
    state.Entry("MenuCompany1").Visible = false;
    state.Entry("LoginStart").Visible = false;
    Global.SystemBusy = false;
    // The program is ending; a later activation must not start over.
    state.FirstActivation = false;
    return;
  }
  // Settings may be written once the database structure is up to date.
  Global.StartupComplete = true;
  // A move of a registered file killed last time is finished or undone, as
  // its registry row tells, before anyone lists or moves files again.
  FinishInterruptedMoves();
  // The switches of optional tables were read before the upgrade; on a new
  // database it has only now made them (the notice lists, the mail log ...).
  SetTableSwitches(state);
  // On a new database the upgrade has only now created the user table: the
  // login entries, and with them the login, follow it.
  SetLoginMenuVisibility(state);
  MapVirtualDrives();
  ShowOptionalEntries(state);
  CheckDataPathINI(Global.DatabasePath);
  // The dialog appears only when this flag is set; otherwise PrepareUserSession is called with its
  // last argument true.
  if (Global.VYRPSWHasVanId) ShowLoginDialog(state, hooks);
  state.Entry("MenuCompany1").Visible = true;
  PrepareUserSession(state, hooks, !Global.VYRPSWHasVanId);
  state.Entry("LoginStart").Visible = true;
  state.Entry("MMenuStart").Enabled = true;
  for (const char* menu : kWorkingMenus) state.Entry(menu).Enabled = false;
  HideManifestMenu(state);
  EnableMainMenus(state, hooks);
  // SystemBusy is cleared only after EnableMainMenus, so a job of an automation mode has already
  // been started by then.
  Global.SystemBusy = false;
  WarnMissingEDI856();
  state.Entry("MenuLogicalCheck2").Caption = state.Entry("MenuLogicalCheck1").Caption;
  // Both 3B18 entries depend on the mere presence of this INI file; its content is not read here.
  const bool exchange3B18 = LocalFileExists(Global.BaseDatabasePath + "Exp3B18.INI");
  state.Entry("Export3B18MenuItem").Visible = exchange3B18;
  state.Entry("Import3B18MenuItem").Visible = exchange3B18;
  SetSpecialDataMenus(state);
  RunCommandLineForm(state, hooks);
  state.Entry("TrafficQTYMenuItem").Visible =
      Global.FileMgrHas.NetWeight && Global.FileMgrHas.GrossWeight && Global.FileMgrHas.ContainerNo;
  // Set after the session, the menus and any command line form, but before the file purge, the
  // program date check and the service time request.
  Global.ActivationDone = true;
  PurgeOldQSFiles(15);
  CheckProgramDate();
  Global.UseNX101Origin = GetFieldDefNo("FI69").DoIt;
  hooks.RequestServiceTime();
}

}  // namespace vyr
