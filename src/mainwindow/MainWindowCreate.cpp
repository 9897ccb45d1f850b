#include "mainwindow/MainWindowCreate.h"
#include "session/workfiles/DataFileLabels.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/AliasRegistry.h"
#include "common/db/DatabaseMode.h"
#include "common/db/SharedDatabaseReports.h"
#include "common/db/TableRoutines.h"
#include "common/files/ReadWriteLog.h"
#include "common/text/Wording.h"
#include "mainwindow/MainCommandLine.h"
#include "mainwindow/MainCommands.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerOutage.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "session/FormSEQUpgrade.h"
#include "session/MainWindowState.h"
#include "session/StartupSwitches.h"
#include "session/UserSession.h"
#include "shell/startup/RegistryAliases.h"
#include "shell/startup/StartupSettings.h"
#include "shell/startup/UserTempSettings.h"

namespace vyr {

using namespace literals;

namespace {

// Connects the program's alias with params; the failure of the server is
// kept for the message.
bool TryConnect(const DatabaseParams& params, std::optional<DbError>& failure) {
  RegisterDatabase(Global.AliasName, params);
  // The start (and the user's [Retry]) asks the server whatever was known of
  // it, and tells of a failure in its own message.
  ForgetServerOutage(params);
  const QuietSharedDatabaseReport quiet;
  try {
    FindDatabase(Global.AliasName);
    return true;
  } catch (const DbError& error) {
    failure = error;
    return false;
  } catch (const std::exception& error) {
    failure = DbError(DbErrorKind::NoConnection, DbErrorCode::General, error.what());
    return false;
  }
}

// Says that the server cannot be reached, with the choice to try again or
// end, until a try connects: true then, false when the user ends.
bool AskUntilConnected(std::optional<DbError> failure) {
  for (;;) {
    DatabaseParams params;
    FindDatabaseAlias(Global.AliasName, params);
    const DbError error = failure.value_or(
        DbError(DbErrorKind::NoConnection, DbErrorCode::General, "Cannot connect to database."));
    const std::string text = SharedDatabaseStartFailureText(Global.AliasName, params, error);
    // The connector's words help whoever looks after the server, not the user.
    if (!error.Detail().empty()) LogReadWriteError(text + "\r\n(" + Utf8ToBig5(error.Detail()) + ")", false);
    if (ShowMessageBox(text, mtError, mbRetry | mbCancel) != mrRetry) return false;
    failure.reset();
    if (ConnectSharedDatabase(&failure)) return true;
  }
}

// In the shared mode a server that cannot be reached is said so, with the
// choice to try again or end: the program never goes on without its
// database, nor on an empty local one.
bool ConnectSharedDatabaseOrQuit() {
  std::optional<DbError> failure;
  return ConnectSharedDatabase(&failure) || AskUntilConnected(failure);
}

// Whether the server of the start's connection still answers: one that
// stopped since (before the window first shows) is said as at the start,
// not in the engine's words nor by the message of a lost connection.
bool SharedDatabaseAnswersOrQuit() {
  if (Global.DatabaseMode != 1) return true;
  std::optional<DbError> failure;
  {
    const QuietSharedDatabaseReport quiet;
    try {
      FindDatabase(Global.AliasName)->Conn().Execute("SELECT 1");
      return true;
    } catch (const DbError& error) {
      if (error.Kind() != DbErrorKind::NoConnection) return true;
      // The server's own words without the statement.
      const std::string detail = error.Detail().substr(0, error.Detail().find('\r'));
      failure = DbError(error.Kind(), error.Code(), error.what(), detail);
    }
  }
  return AskUntilConnected(failure);
}

// Whether logins are on and the user table exists but cannot be read.
bool UserTableDamaged() {
  if (!Global.PasswordSystem) return false;
  try {
    auto database = FindDatabase(MainDatabaseName());
    if (!database->TableExists("VYRPSW")) return false;
    database->Describe("VYRPSW");
    return false;
  } catch (const DbError& error) {
    return error.Kind() != DbErrorKind::NoConnection;
  } catch (const std::exception&) {
    return true;
  }
}

void SetStartupEntries(MainWindowState& state) {
  for (const char* entry : {"EDIReader", "EDIViewer", "DirectEDIGen", "GoodsQueryMenuItem"})
    state.Entry(entry).Visible = false;
  state.Entry("MenuRestore").Visible = Global.AEOMode;
  const bool vrund = Global.Settings.On("DoVrundProject") && Global.HasDPRole;
  state.Entry("CTSODMenuItem").Visible = vrund;
  state.Entry("CTCOLMenuItem").Visible = vrund;
  for (const char* entry : {"SetUnicodeMenuItem", "MutiDataMenuItem", "CancelMutiDataMenuItem"})
    state.Entry(entry).Visible = false;
}

}  // namespace

bool ConnectSharedDatabase(std::optional<DbError>* failure) {
  Global.SQLConnected = false;
  DatabaseParams own;
  if (!FindDatabaseAlias(Global.AliasName, own)) return false;
  DatabaseParams params = own;
  const bool account = !Global.SQLUserName.empty() && !Global.SQLPassword.empty();
  if (account) {
    params.User = Global.SQLUserName;
    params.Password = Global.SQLPassword;
  }
  std::optional<DbError> error;
  Global.SQLConnected = TryConnect(params, error) || (account && TryConnect(own, error));
  if (failure != nullptr) *failure = error;
  return Global.SQLConnected;
}

void OfferUserTableRepair(const MainWindowHooks& hooks) {
  if (!Global.UserTableFailed && !UserTableDamaged()) return;
  Global.UserTableFailed = true;
  const int answer = ShowMessageBox(
      "密碼檔 (VYRPSW.DB) 損壞 !\r\n\r\n按 [是] 鈕，系統會自動重建該檔。\r\n按 [否] 鈕，不重建該檔。"_b5,
      mtConfirmation, mbYes | mbNo);
  if (answer != mrYes) return;
  hooks.RepairPasswordTable();
  Global.UserTableFailed = false;
  LoadStartupSettings();
}

bool RunMainWindowCreate(MainWindowState& state, const MainWindowHooks& hooks, std::istream& standardInput) {
  const std::vector<std::string>& arguments = Global.ProgramArguments;
  ReadEarlyCommandLineKeys(arguments);
  Global.AliasName = Global.CommandLine.Alias.empty() ? "VYR" : Global.CommandLine.Alias;
  try {
    RegisterRegistryAliases(AliasRegistryPath());
    if (IsDatabaseAlias(Global.AliasName)) SetDefaultDatabaseAlias(Global.AliasName);
    DetectDatabaseMode(Global.AliasName);
  } catch (const std::exception& error) {
    ShowMessageBox("啟動系統時發生錯誤 !\r\n"_b5 + Utf8ToBig5(error.what()), mtWarning, mbOK);
    Global.StartupSucceeded = false;
    return false;
  }
  Global.StartupSucceeded = true;
  SetDateSwitches(Today());
  if (Global.DatabaseMode == 1) {
    ReadSQLAccountSettings();
    if (!ConnectSharedDatabaseOrQuit()) {
      Global.StartupSucceeded = false;
      return false;
    }
  }
  state.TableNameLabel.clear();
  state.DataNameLabel.clear();
  state.ImportExportLabel.clear();
  ShowDataFileState(state);
  ApplyEdition(true);
  Global.AppTitle = "DAZU Morvek文件管理系統(空運)"_b5;
  state.WindowCaption = LocalizeWording(Global.AppTitle);
  LoadStartupSettings();
  if (!SetupWorkFolders()) {
    Global.StartupSucceeded = false;
    return false;
  }
  OfferUserTableRepair(hooks);
  Global.EDIProgramFound = FindEDIProgram();
  state.ButtonHoverOn = true;
  state.FirstActivation = true;
  state.ClosingStarted = false;
  Global.SystemBusy = true;
  Global.Settings.Switches["AutoUpdateNewCode"] = Global.Settings.On("AutoUpdateCCCode");
  UpgradeFormSEQTable();
  ReadMainCommandLine(state, arguments, standardInput);
  SetMainButtonCaptions(state);
  SetTableSwitches(state);
  SetForwarderFolderSwitches();
  Global.ProgramVersionDate = BuildVersionDate();
  SetStartupEntries(state);
  if (Global.LocaleCountryCode == "86") Global.DateFormatText = "yyyy/mm/dd";
  return true;
}

void RunMainWindowShow(MainWindowState& state) {
  if (state.FirstActivation && !SharedDatabaseAnswersOrQuit()) {
    Global.StartupSucceeded = false;
    Global.SystemBusy = false;
    state.FirstActivation = false;
    state.CloseRequested = true;
    return;
  }
  SetLoginMenuVisibility(state);
  Global.OPName = std::string(Big5SafeHead(Global.WindowsUserName, 8));
  state.Entry("TVK2VYRData").Visible = false;
  state.Entry("FromMKUpgradeMenuItem").Enabled = Global.Settings.On("CanUpgrade");
}

}  // namespace vyr
