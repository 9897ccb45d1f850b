/*
 * Follows a user session from its preparation through login to logout and checks what each stage
 * leaves in Global and in the MainWindowState. With Global.PasswordSystem off, PrepareUserSession
 * lets the user straight in; otherwise the login dialog hook decides. The rights in Global then
 * settle which buttons and menu entries are on, and CountLogin keeps the tally of logins in the
 * LoginSNo table. Window and dialog are replaced by plain state and hooks, so the tests can read
 * every effect directly.
 */
#include "session/UserSession.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "mainwindow/MainCommands.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "shell/users/UserTableFixture.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class UserSessionTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // Longer than the eight characters kept of it: winuser123 has to appear as winuser1 in the
    // caption and in OPName.
    Global.WindowsUserName = "winuser123";
    Global.AppTitle = "DAZU Morvek文件管理系統(空運)"_b5;
    ApplyEdition(true);
    // Records the profile instead of loading any work, with "+cmd" added when the command line is
    // to be used. An empty list therefore proves that no work was loaded.
    hooks.LoadDefaultWork = [this](MainWindowState&, const std::string& profile, bool useCommandLine) {
      loads.push_back(profile + (useCommandLine ? "+cmd" : ""));
    };
  }
  MainWindowState state;
  MainWindowHooks hooks;
  std::vector<std::string> loads;
};

TEST_F(UserSessionTest, WithoutLoginsTheUserIsInWithEveryRight) {
  Global.PasswordSystem = false;
  Global.EDIProgramFound = true;
  // Puts the menus in their starting state first, so that the visible entries checked below result
  // from preparing the session.
  ResetMainMenus(state);
  PrepareUserSession(state, hooks, true);
  EXPECT_TRUE(Global.LoggedIn);
  EXPECT_TRUE(Global.Supervisor && Global.CanUpdate && Global.CanDBMgr && Global.CanEDI && Global.CanHelp);
  EXPECT_FALSE(state.Entry("MMenuStart").Visible);
  EXPECT_TRUE(state.Entry("MMenuFile").Visible && state.Entry("MMenuFile").Enabled);
  EXPECT_TRUE(state.TopPanelVisible && state.MainPanelVisible);
  EXPECT_EQ(state.WindowCaption, "DAZU Morvek文件管理系統(空運)  使用者：winuser1"_b5);
  EXPECT_TRUE(state.Entry("N_Btn").Enabled);
  EXPECT_EQ(state.Entry("MenuLogicalCheck1").Caption, "通關邏輯檢查及傳送"_b5);
  EXPECT_EQ(loads, std::vector<std::string>{"Air_Default+cmd"}) << "the first session loads with the splash";
  // The first session uses up this flag, which sets it apart from those that follow.
  EXPECT_FALSE(state.FirstActivation);
}

TEST_F(UserSessionTest, RightsDecideButtonsAndEntries) {
  Global.LoggedIn = true;
  Global.CanUpdate = true;
  Global.CanImport = true;
  Global.CanEDI = true;
  Global.EDIProgramFound = true;
  ApplyUserRights(state);
  EXPECT_TRUE(state.Entry("C_Btn").Enabled);
  EXPECT_TRUE(state.Entry("M_Btn").Enabled);
  // Rights that were not granted above keep their buttons off and their entries hidden.
  EXPECT_FALSE(state.Entry("V_Btn").Enabled);
  EXPECT_FALSE(state.Entry("O_Btn").Enabled);
  EXPECT_FALSE(state.Entry("MenuExportData").Visible);
  // The EDI entries need the right and a customs EDI sender program.
  struct Case {
    bool right, program;
  };
  // The case with both conditions comes first and the same state is reused, so the later cases
  // also prove that entries already on are switched off again.
  for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
    Global.CanEDI = c.right;
    Global.EDIProgramFound = c.program;
    ApplyUserRights(state);
    const bool on = c.right && c.program;
    // Names the failing case by two digits, the right and then the program: 10 is the right
    // without a program.
    SCOPED_TRACE(std::to_string(c.right) + std::to_string(c.program));
    EXPECT_EQ(state.Entry("N_Btn").Enabled, on);
    EXPECT_EQ(state.Entry("MenuEDI").Enabled, on);
    for (const char* entry :
         {"MenuLogicalCheck1", "MenuLogicalCheck2", "DirectEDIGen", "EDIReader", "Report5111MenuItem"})
      EXPECT_EQ(state.Entry(entry).Visible, on) << entry;
  }
  Global.CanEDI = true;
  EXPECT_FALSE(state.Entry("MenuCompany1").Enabled);
  EXPECT_TRUE(state.Entry("MenuBackup").Enabled);
}

TEST_F(UserSessionTest, LogoutForgetsThePreviousUser) {
  Global.PasswordSystem = false;
  // Enters with every right, so that the rights found missing after the logout were really taken
  // away.
  PrepareUserSession(state, hooks, true);
  Global.LoginID = "MARY";
  state.TableNameLabel = "VYRI0001";
  state.DataNameLabel = "A1150001";
  state.ImportExportLabel = "[進口]"_b5;
  MenuLogoutClick(state);
  EXPECT_TRUE(state.TableNameLabel.empty() && state.DataNameLabel.empty() && state.ImportExportLabel.empty());
  EXPECT_EQ(state.WindowCaption, "DAZU Morvek文件管理系統(空運)  使用者：winuser1"_b5);
  EXPECT_FALSE(Global.LoggedIn);
  EXPECT_TRUE(Global.LoginID.empty());
  EXPECT_FALSE(Global.Supervisor || Global.CanUpdate || Global.CanDBMgr || Global.CanExport);
  // The operator name falls back to the shortened Windows user name.
  EXPECT_EQ(Global.OPName, "winuser1");
  EXPECT_TRUE(state.Entry("MMenuStart").Visible);
  EXPECT_FALSE(state.Entry("MMenuTools").Visible);
  EXPECT_FALSE(state.TopPanelVisible);
  // Keys are decided apart from the menu entries, so hiding those is not enough: the letter must
  // be refused too.
  EXPECT_TRUE(DecideMainKey({MainKey::Letter, 'C', false, false, true}, 0).Refused);
}

TEST_F(UserSessionTest, LoginsOfOneDayAreCountedInOneRow) {
  // Built from the catalogue's own definition, so the test follows the columns the program
  // declares.
  db->CreateTable(*TableCatalogue().Find("LoginSNo"));
  Global.Settings.Texts["SiteCode"] = "A000000000001";
  Global.OPName = "MARY";
  CountLogin();
  CountLogin();
  Global.OPName = "JOHN";
  CountLogin();
  Query query;
  // Sorting by name puts JOHN first although he was counted last, which makes the row order
  // predictable.
  query.SetSQL("Select `OPName`, `Times`, `SYSCode` From `LoginSNo` Order By `OPName`");
  query.Open();
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.FieldByName("OPName").AsString(), "JOHN");
  EXPECT_EQ(query.FieldByName("Times").AsInteger(), 1);
  query.Next();
  EXPECT_EQ(query.FieldByName("OPName").AsString(), "MARY");
  EXPECT_EQ(query.FieldByName("Times").AsInteger(), 2);
  EXPECT_EQ(query.FieldByName("SYSCode").AsString(), "DAZU");
}

// The installation code stands only in the settings file, where the
// service requests read it too: the login is counted under it.
TEST_F(UserSessionTest, TheLoginIsCountedUnderTheInstallationCodeOfTheSettingsFile) {
  db->CreateTable(*TableCatalogue().Find("LoginSNo"));
  // Global.Settings.Texts gets no SiteCode here, so the code found in the row can only have come
  // from the file.
  ASSERT_TRUE(WriteINIString(SystemINIPath(), "System", "SiteCode", "A000000000002"));
  Global.OPName = "MARY";
  CountLogin();
  Query query;
  query.SetSQL("Select `SerialNo` From `LoginSNo`");
  query.Open();
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.FieldByName("SerialNo").AsString(), "A000000000002");
}

// An installation without a site code counts under the empty code, one row
// a day and user.
TEST_F(UserSessionTest, WithoutASiteCodeTheLoginsAreCountedUnderTheEmptyCode) {
  db->CreateTable(*TableCatalogue().Find("LoginSNo"));
  Global.OPName = "MARY";
  CountLogin();
  CountLogin();
  Query query;
  query.SetSQL("Select `SerialNo`, `Times` From `LoginSNo`");
  query.Open();
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.FieldByName("SerialNo").AsString(), "");
  EXPECT_EQ(query.FieldByName("Times").AsInteger(), 2);
  // The second login must raise Times in the existing row; a further row here would mean it was
  // inserted instead.
  query.Next();
  EXPECT_TRUE(query.Eof());
}

TEST_F(UserSessionTest, ARefusedLoginIsNotCountedAndLeavesNoRights) {
  db->CreateTable(*TableCatalogue().Find("LoginSNo"));
  // The table exists and is flagged as present, so a count of zero below is owed to the refusal
  // and not to a missing table.
  Global.HasLoginSNoTable = true;
  Global.Settings.Texts["SiteCode"] = "A000000000001";
  Global.Supervisor = Global.CanUpdate = true;  // of the user before
  int dialogs = 0;
  // Plays a user who gives up the dialog, and counts how often it is shown.
  hooks.LoginDialog = [&dialogs] {
    ++dialogs;
    return false;
  };
  PrepareUserSession(state, hooks, true);
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(Global.LoggedIn);
  EXPECT_FALSE(Global.Supervisor || Global.CanUpdate);
  EXPECT_FALSE(state.Entry("C_Btn").Enabled);
  EXPECT_TRUE(state.Entry("MMenuStart").Visible);
  EXPECT_EQ(state.WindowCaption, "DAZU Morvek文件管理系統(空運)  使用者：winuser1"_b5)
      << "the Windows user is named";
  // Work is loaded only for a user who got in.
  EXPECT_TRUE(loads.empty());
  Query query;
  // Count(*) gives one row even for an empty table, so the value can be read without testing Eof.
  query.SetSQL("Select Count(*) As `N` From `LoginSNo`");
  query.Open();
  EXPECT_EQ(query.FieldByName("N").AsInteger(), 0);
}

class CommandLineLoginTest : public test::UserTableTest {};

TEST_P(CommandLineLoginTest, TheRightPasswordLogsInWithoutTheDialog) {
  AddUser({"MARY", "m1", "瑪麗"_b5});
  MainWindowState state;
  SetLoginMenuVisibility(state);
  ASSERT_TRUE(state.Entry("LoginStart").Visible);
  int dialogs = 0;
  MainWindowHooks hooks;
  // The dialog refuses, so a true result from ShowLoginDialog can only come from the command line.
  hooks.LoginDialog = [&dialogs] {
    ++dialogs;
    return false;
  };
  Global.CommandLine.ID = "MARY";
  Global.CommandLine.Password = "m1";
  EXPECT_TRUE(ShowLoginDialog(state, hooks));
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(Global.LoggedIn);
  // The login goes by the ID, but the operator name is the name stored with the account.
  EXPECT_EQ(Global.OPName, "瑪麗"_b5);
  // The password serves for one attempt and is then wiped, which is why the second half sets it
  // again.
  EXPECT_TRUE(Global.CommandLine.Password.empty());

  ResetMainMenus(state);
  Global.CommandLine.ID = "MARY";
  Global.CommandLine.Password = "wrong";
  // Once the command line is refused, the dialog's own answer becomes the result.
  EXPECT_FALSE(ShowLoginDialog(state, hooks));
  EXPECT_EQ(dialogs, 1) << "a refused command-line login shows the dialog";
  // The first half left this true, so the check also shows that the earlier login does not
  // survive.
  EXPECT_FALSE(Global.LoggedIn);
}

INSTANTIATE_TEST_SUITE_P(Engines, CommandLineLoginTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

// After the environment settings, logins switched on show the user-account
// entry to a supervisor only and the password entries to everyone; switched
// off, the four go.
class LoginSwitchTest : public test::UserTableTest {};

TEST_P(LoginSwitchTest, TheAccountEntryIsShownToASupervisorOnly) {
  for (const bool supervisor : {true, false}) {
    SCOPED_TRACE(supervisor);
    MainWindowState state;
    for (const char* entry : {"MenuMSManager", "MenuChangePSW", "MenuLogin", "MenuLogout"})
      state.Entry(entry).Visible = false;
    Global.Supervisor = supervisor;
    Global.PasswordSystem = true;
    FollowLoginSwitch(state);
    EXPECT_EQ(state.Entry("MenuMSManager").Visible, supervisor);
    for (const char* entry : {"MenuChangePSW", "MenuLogin", "MenuLogout"})
      EXPECT_TRUE(state.Entry(entry).Visible) << entry;
    // Switching off is tried for the supervisor alone, because only then are all four entries
    // visible beforehand; for others MenuMSManager is hidden already and would prove nothing.
    if (!supervisor) continue;
    Global.PasswordSystem = false;
    FollowLoginSwitch(state);
    for (const char* entry : {"MenuMSManager", "MenuChangePSW", "MenuLogin", "MenuLogout"})
      EXPECT_FALSE(state.Entry(entry).Visible) << entry;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginSwitchTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
