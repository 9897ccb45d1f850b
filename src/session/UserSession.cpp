/*
 * Takes the main window from logged out to logged in and back. The routines read the user's rights
 * and the installation's switches from Global and write what is to be shown into MainWindowState;
 * dialogs, colours, the splash and the default work are reached through the hooks.
 * PrepareUserSession is the main path: it settles who the user is, then sets caption and rights,
 * prepares e-Trade, loads settings and work, and counts the login. The order matters, because
 * caption, rights and count use what the login left in Global. Logging in again resets the window
 * and takes that path; logging out stops at the reset.
 */
#include "session/UserSession.h"
#include "session/workfiles/DataFileLabels.h"
#include "session/workfiles/DefaultWork.h"

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/DataFileLocks.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/forms/DataSetHelpers.h"
#include "common/messages/XNoMapFields.h"
#include "common/system/SettingsFiles.h"
#include "common/system/UserSettings.h"
#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/MainWindowState.h"
#include "shell/startup/UserTempSettings.h"
#include "shell/users/LoginCheck.h"
#include "shell/users/UserPasswords.h"

namespace vyr {

using namespace literals;

namespace {

// LoginStart is more than a menu entry: ShowLoginDialog and PrepareUserSession read its visibility
// as the sign that a login can be asked for.
constexpr const char* kLoginEntries[] = {"LoginStart",  "MenuLogout",    "MenuLogin",
                                         "PSWSplitter", "MenuMSManager", "MenuChangePSW"};

void ShowWorkingMenus(MainWindowState& state, bool visible) {
  for (const char* menu : kWorkingMenus) state.Entry(menu).Visible = visible;
  state.TopPanelVisible = visible;
}

// The Start menu gives way to the working menus once a user is in.
void EnterUserState(MainWindowState& state) {
  Global.LoggedIn = true;
  // PrepareUserSession later takes the hidden Start menu as proof that a user is in, and only then
  // loads colours and work.
  state.Entry("MMenuStart").Visible = false;
  ShowWorkingMenus(state, true);
  HideManifestMenu(state);
}

// Used where no login takes place. No login check has filled the rights then, and ApplyUserRights
// would otherwise go by whatever they held before.
void GrantAllRights() {
  for (bool GlobalState::*right :
       {&GlobalState::Supervisor, &GlobalState::CanUpdate, &GlobalState::CanUpdateEDI,
        &GlobalState::CanDelete, &GlobalState::CanAgent, &GlobalState::CanDBMgr, &GlobalState::CanDBase,
        &GlobalState::CanTable, &GlobalState::CanLIB, &GlobalState::CanDTX, &GlobalState::CanPrint,
        &GlobalState::CanPrintDB, &GlobalState::CanEDI, &GlobalState::CanExport, &GlobalState::CanImport,
        &GlobalState::CanHelp})
    Global.*right = true;
}

// False means only that the dialog must ask, whether no id was given or the check refused it. The
// shared password is wiped before the check runs, so it does not outlast the attempt either way.
bool TryCommandLineLogin() {
  CommandLineValues& values = Global.CommandLine;
  if (values.ID.empty()) return false;
  std::string password = values.Password;
  ScopedWipe wipe(password);
  WipeText(values.Password);
  const std::string id = values.ID;
  // The command line's login is tried once; a later login asks.
  values.ID.clear();
  LoginCheck check(true);
  check.OpenUserTable();
  return check.Check(id, password) == LoginResult::Accepted;
}

// The member pointer picks which flag is written, Visible or Enabled for example. A name not used
// before gets its entry created here.
void SetEntries(MainWindowState& state, std::initializer_list<const char*> names, bool MainEntryState::*what,
                bool on) {
  for (const char* name : names) state.Entry(name).*what = on;
}

void PrepareETrade(MainWindowState& state) {
  Global.XNoMap2Found = AddXNoMap2DeclItemRow();
  const bool found = Global.XNoMap2Found;
  // The messages' folders are the user's data, not the program's, and stay
  // out of the folder of the user's data files.
  const std::string root = UserDataFolder() + "e-Trade";
  // With an error code passed in, a folder that cannot be tested or made raises no exception, so
  // the session goes on without it.
  std::error_code error;
  if (found && !std::filesystem::exists(ToFsPath(root), error)) {
    const char d = kPathDelim;
    for (const std::string& folder :
         {std::string(), d + std::string("feedback"), d + std::string("feedback") + d + "backup",
          d + std::string("feedback") + d + "original", d + std::string("output"),
          d + std::string("output") + d + "backup", d + std::string("output") + d + "x201",
          d + std::string("output") + d + "x301", d + std::string("output") + d + "x401"})
      std::filesystem::create_directories(ToFsPath(root + folder), error);
  }
  Global.HasX502Base = DbTableExists("X502Base");
  Global.HasX602Base = DbTableExists("X602Base") || DbTableExists("DX6021st");
  // The sender stays visible even without XNoMap2, because its caption then tells the user why it
  // is disabled. The reader and the viewer disappear instead.
  state.Entry("eTradeSender").Visible = true;
  SetEntries(state, {"eTradeReader", "eTradeViewer"}, &MainEntryState::Visible, found);
  SetEntries(state, {"eTradeSender", "eTradeReader", "eTradeViewer"}, &MainEntryState::Enabled, found);
  if (!found) state.Entry("eTradeSender").Caption = "eTrade (找不到 XNoMap2)"_b5;
  LoadETradeFieldNumbers();
}

}  // namespace

void ClearFileBand(MainWindowState& state) {
  state.TableNameLabel.clear();
  state.DataNameLabel.clear();
  state.ImportExportLabel.clear();
  ShowDataFileState(state);
}

void HideManifestMenu(MainWindowState& state) { state.Entry("ManifestMenuItem").Visible = false; }

void ResetMainMenus(MainWindowState& state) {
  state.Entry("MMenuStart").Visible = true;
  ShowWorkingMenus(state, false);
  Global.LoggedIn = false;
  ResetLoginState();
  // Also catches a password that came without an id: TryCommandLineLogin returns before its own
  // wipe in that case.
  WipeText(Global.CommandLine.Password);
  HideManifestMenu(state);
}

void SetLoginMenuVisibility(MainWindowState& state) {
  if (Global.DatabaseMode == 1 && !Global.SQLConnected) return;
  const bool visible = Global.PasswordSystem && DbTableExists("VYRPSW");
  for (const char* entry : kLoginEntries) state.Entry(entry).Visible = visible;
}

void FollowLoginSwitch(MainWindowState& state) {
  constexpr const char* kUserEntries[] = {"MenuChangePSW", "MenuLogin", "MenuLogout"};
  // The reference stays valid while the loops below add entries, since inserting into a std::map
  // does not move existing elements.
  MainEntryState& accounts = state.Entry("MenuMSManager");
  if (!accounts.Visible && Global.PasswordSystem) {
    const bool table = DbTableExists("VYRPSW");
    accounts.Visible = table && Global.Supervisor;
    for (const char* entry : kUserEntries) state.Entry(entry).Visible = table;
  } else if (accounts.Visible && !Global.PasswordSystem) {
    accounts.Visible = false;
    for (const char* entry : kUserEntries) state.Entry(entry).Visible = false;
  }
}

bool ShowLoginDialog(MainWindowState& state, const MainWindowHooks& hooks) {
  // Two cases end here without a dialog. With logins off the user is marked as in; with logins on
  // but LoginStart hidden, the present LoggedIn is returned unchanged.
  if (!state.Entry("LoginStart").Visible || !Global.PasswordSystem) {
    if (!Global.PasswordSystem) Global.LoggedIn = true;
    return Global.LoggedIn;
  }
  const bool loggedIn = TryCommandLineLogin() || hooks.LoginDialog();
  if (loggedIn)
    EnterUserState(state);
  else
    ResetMainMenus(state);
  return loggedIn;
}

void SetMainCaption(MainWindowState& state) {
  std::string title = Global.AppTitle;
  if (Global.DatabaseMode != 2) title += "(MySQL版)"_b5;
  // After a cancelled login or a logout the operator is the Windows user.
  title += "  使用者："_b5;
  const bool windowsUser = Global.RemoteDesktopMode && !Global.PasswordSystem;
  // Only the title goes through the wording conversion. The name is appended afterwards and so
  // appears exactly as stored.
  state.WindowCaption = LocalizeWording(title) + (windowsUser ? Global.WindowsUserName : Global.OPName);
}

// Must run after the login or GrantAllRights. Flags are written both on and off, so a call for the
// next user also takes back what the previous one was allowed. Visible and Enabled are decided
// separately: ExportToDatabase is shown by tables and settings but enabled by CanExport.
void ApplyUserRights(MainWindowState& state) {
  const auto enable = [&state](std::initializer_list<const char*> names, bool on) {
    SetEntries(state, names, &MainEntryState::Enabled, on);
  };
  const auto show = [&state](std::initializer_list<const char*> names, bool on) {
    SetEntries(state, names, &MainEntryState::Visible, on);
  };
  const GlobalState& g = Global;
  enable({"C_Btn", "S_Btn", "L_Btn"}, g.CanUpdate);
  enable({"V_Btn"}, g.CanDBMgr);
  enable({"O_Btn"}, g.CanExport);
  // Importing here needs the right to update as well: CanImport without CanUpdate leaves M_Btn
  // disabled and MenuImportData hidden. The batch entries further down ask for CanImport alone.
  const bool importOn = g.CanImport && g.CanUpdate;
  enable({"M_Btn"}, importOn);
  // The EDI system, its checks and its reply readers belong to a
  // workstation where a customs EDI sender program was found.
  const bool ediOn = g.CanEDI && g.EDIProgramFound;
  enable({"N_Btn"}, ediOn);
  show({"MenuExportData"}, g.CanExport);
  show({"MenuImportData", "SetTansferMap"}, importOn);
  // Either table is enough. The database is not asked at all while ediOn is false.
  show({"Report5110MenuItem"}, ediOn && (DbTableExists("MH5110") || DbTableExists("EDIH5110")));
  show({"Report5111MenuItem"}, ediOn);
  // The declaration report also needs the registry's tax and print columns.
  show({"DeclareReportMenuItem"},
       ediOn && g.FileMgrHas.TaxAmount && g.FileMgrHas.ImportDate && g.FileMgrHasEDIPrinted);
  show({"Report5204MenuItem"}, ediOn && g.HasEDI5204);
  // Older databases carry the marker table DASForm; a database this program
  // made has the format table of the export instead.
  show({"ExportToDatabase"}, (DbTableExists("DASForm") || DbTableExists("JRWForm")) &&
                                 (g.AutoSaveToDBase || g.DBD2FileOn || g.EDI2DBaseOn));
  show({"MemuDBase2DBD"}, DbTableExists("DBaseDBD"));
  show({"HandleCSReleaseMenuItem"}, false);
  enable({"ImportMasterForm", "ExportMasterForm"}, g.CanTable);
  enable({"ImportSubForm", "ExportSubForm"}, g.CanLIB);
  enable({"MenuEDI"}, ediOn);
  enable({"MenuExchangeData", "ReduceMap", "MenuBreakDown", "MenuData", "MenuSetRate", "MenuSetParameter",
          "MenuSetEnviroment", "MenuSetDefault"},
         g.CanUpdate);
  enable({"MenuDatabase", "ConvertTablesToGB"}, g.CanDBMgr);
  show({"MenuLoginSNo"}, g.Supervisor && g.HasLoginSNoTable);
  enable({"MenuLoginSNo", "MenuMSManager", "MenuCompany2"}, g.Supervisor);
  // Even a supervisor cannot use this entry while the settings are read-only.
  enable({"MenuCompany1"}, g.Supervisor && !g.SettingsReadOnly);
  // Backup stays available to every user, whatever the rights.
  enable({"MenuBackup"}, true);
  enable({"TransferDeclData"}, g.CanExport || g.CanImport);
  enable({"ExportToDatabase", "ExcelItemMenu", "ExportEDI304MenuItem", "Export95aMenuItem", "ExportVYRXML",
          "ExportVYRText", "ExportHarnelSO", "N1717MenuItem", "QuenmarSOItemMenu", "VelkorSOItemMenu",
          "ExportEDI304MenuItem_A", "Export95aMenuItem_A", "ExportVYRXML_A", "ExportVYRText_A",
          "ExportHarnelSO_A", "N1717MenuItem_A", "QuenmarSOItemMenu_A", "VelkorSOItemMenu_A"},
         g.CanExport);
  enable({"MemuDBase2DBD", "BatchImportDeclData", "EDI856MenuItem", "ImportBrevanMeunItem",
          "ImportBrevanMeunItem_A"},
         g.CanImport);
  // Depends on the right alone, so it also works on a workstation where no sender program was
  // found.
  enable({"MenuLockEDI"}, g.CanEDI);
  show({"MenuLogicalCheck1", "MenuLogicalCheck2", "DirectEDIGen", "EDIReader"}, ediOn);
  if (ediOn) {
    // Both check entries get the same caption. With F5_DoToEDI on it speaks of sending only,
    // otherwise of checking and sending.
    const std::string caption =
        LocalizeWording(g.Settings.On("F5_DoToEDI") ? "傳送 EDI 通關訊息"_b5 : "通關邏輯檢查及傳送"_b5);
    state.Entry("MenuLogicalCheck1").Caption = caption;
    state.Entry("MenuLogicalCheck2").Caption = caption;
  }
}

void CountLogin() {
  // The installation code stands in the settings file as the service
  // requests read it; the start-up settings do not carry it. An
  // installation without one counts under the empty code: an empty
  // parameter reaches the database as null, which the key refuses, so the
  // statements turn it into the empty text.
  std::string site = Trim(Global.Settings.Text("SiteCode"));
  // The system settings file is asked only when the start-up settings give nothing; a code of
  // blanks counts as nothing after Trim.
  if (site.empty()) site = Trim(ReadSystemINI("System", "SiteCode"));
  try {
    // Both statements use these four parameters, so the row inserted is the one the next update
    // will find.
    const auto bind = [&site](Query& query) {
      query.ParamByName("iCDate").SetValue(SQLDateValue(Today()));
      query.ParamByName("iSNo").SetAsString(site);
      query.ParamByName("iSYS").SetAsString(Global.EditionCode);
      query.ParamByName("iOP").SetAsString(Global.OPName);
    };
    Query update(MainDatabaseName());
    update.SetSQL(
        "Update `LoginSNo` Set `Times` = `Times` + 1 Where `CDate` = :iCDate And `SerialNo` = "
        "Coalesce(:iSNo, '') "
        "And `SYSCode` = :iSYS And `OPName` = :iOP");
    bind(update);
    update.ExecSQL();
    // One row stands for a day, site, edition and operator. The first login of the day matches no
    // row and goes on to insert one with Times 1; the second finds it, makes it 2 and returns
    // here.
    if (update.RowsAffected() > 0) return;
    Query insert(MainDatabaseName());
    insert.SetSQL(
        "Insert Into `LoginSNo` (`CDate`, `SerialNo`, `SYSCode`, `OPName`, `Times`) "
        "Values (:iCDate, Coalesce(:iSNo, ''), :iSYS, :iOP, :iTimes)");
    bind(insert);
    insert.ParamByName("iTimes").SetAsInteger(1);
    insert.ExecSQL();
  } catch (const std::exception&) {
    // A login that cannot be counted does not keep the user out.
  }
}

void PrepareUserSession(MainWindowState& state, const MainWindowHooks& hooks, bool askLogin) {
  // Kept before the flag is cleared, because the choice between the full first load and the plain
  // reload comes much later.
  const bool wasFirst = state.FirstActivation;
  state.FirstActivation = false;
  ClearFileBand(state);
  // An entry not set before counts as visible, so SetLoginMenuVisibility has to run earlier for a
  // missing user table to be noticed here. Without logins or that table everyone enters with all
  // rights.
  if (!state.Entry("LoginStart").Visible || !Global.PasswordSystem) {
    EnterUserState(state);
    GrantAllRights();
  } else if (askLogin) {
    // The answer is not needed: a refusal shows in the visible Start menu and in LoggedIn, which
    // are tested below.
    ShowLoginDialog(state, hooks);
  }
  // Done after a refused login too, which shows nothing, as ResetMainMenus has hidden these menus.
  for (const char* menu : kWorkingMenus) state.Entry(menu).Enabled = true;
  SetMainCaption(state);
  ApplyUserRights(state);
  PrepareETrade(state);
  if (Global.PasswordSystem) LoadUserTempSettings("System", utSystem);
  // After a refused login the Start menu is visible again, so neither colours nor work are loaded
  // for nobody.
  if (!state.Entry("MMenuStart").Visible) {
    LoadUserTempSettings("VYRColor", utColors);
    hooks.ApplyMainColours();
    if (wasFirst) {
      // The buttons stay hidden until the first load has finished, so they cannot be used on
      // half-prepared work.
      state.MainPanelVisible = false;
      hooks.WorkSplash(true);
      hooks.LoadDefaultWork(state, Global.DefaultSectionName, true);
      // Cleared only after the load, while they could still be wanted, and before any later login,
      // which takes this same branch and must not meet them again.
      Global.CommandLine.IE.clear();
      Global.CommandLine.DBT.clear();
      Global.CommandLine.DBD.clear();
      hooks.WorkSplash(false);
      state.MainPanelVisible = true;
    } else {
      hooks.LoadDefaultWork(state, Global.DefaultSectionName, false);
    }
  }
  // Only a user who is in counts: a refused login is no login.
  if (Global.HasLoginSNoTable && Global.LoggedIn) CountLogin();
}

void LoginStartClick(MainWindowState& state, const MainWindowHooks& hooks) {
  // Makes PrepareUserSession treat this login as a first activation, with the splash and the full
  // load.
  state.FirstActivation = true;
  PrepareUserSession(state, hooks, true);
}

void MenuLoginClick(MainWindowState& state, const MainWindowHooks& hooks) {
  // Lock and work defaults are dealt with while the leaving user is still the current one;
  // ResetMainMenus below forgets that user.
  ReleaseDataFileUserLock();
  SaveCurrentWorkDefaults();
  state.FirstActivation = true;
  // Resetting before the login means the new user inherits no state from the old one, and a
  // cancelled dialog leaves the window logged out.
  ResetMainMenus(state);
  PrepareUserSession(state, hooks, true);
  // Comes last, so the login just made still went by the earlier visibility of LoginStart.
  SetLoginMenuVisibility(state);
}

// Asks for no new login. FirstActivation is left alone, since LoginStartClick sets it when the
// next user comes.
void MenuLogoutClick(MainWindowState& state) {
  ReleaseDataFileUserLock();
  SaveCurrentWorkDefaults();
  ResetMainMenus(state);
  // The next login loads its own work: the band and the caption show
  // nothing of the user who left.
  ClearFileBand(state);
  // Has to follow the reset, or the caption would still name the user who left.
  SetMainCaption(state);
}

}  // namespace vyr
