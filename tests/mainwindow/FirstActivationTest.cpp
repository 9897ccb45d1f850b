/*
 * Drives RunFirstActivation, and the menu, date and closing functions around it, against a test
 * database with the window's hooks replaced by recording lambdas. The fixture's StartupUpgrade
 * decides by its answer whether the rest of the activation follows, and RunCommand appends each
 * letter to a string, so a test can read the commands in the order they ran. Results are read from
 * the entries of MainWindowState and from the shared Global. Rights, settings and command-line
 * values are read from Global during the call, so each test sets them beforehand.
 */
#include "mainwindow/FirstActivation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "mainwindow/MainShutdown.h"
#include "mainwindow/MainWindowCreate.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

class FirstActivationTest : public test::MainDatabaseTest {
 protected:
  // With PasswordSystem off the activation logs the user in without a dialog; the test of the
  // login turns it on again.
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.PasswordSystem = false;
    Global.StartupSucceeded = true;
    // The answer is read when the hook runs, so a test can still change upgradeAnswer after SetUp.
    hooks.StartupUpgrade = [this] {
      ++upgrades;
      return upgradeAnswer;
    };
    hooks.BackupReminder = [] {};
    hooks.RunCommand = [this](char letter) { run += letter; };
  }
  // The fake data-file routines capture this fixture, so they are taken out before the base class
  // tears down.
  void TearDown() override {
    files.Reset();
    MainDatabaseTest::TearDown();
  }
  // Data-file routines that write an empty file and read any file.
  void InstallFakeDataFiles() {
    files.Install(&DataFileHooks::MakeWorkTables, [](const std::string&, bool, bool) { return true; });
    // Records the full path and leaves a real three-letter file there, so code that looks for the
    // file on disk finds one.
    files.Install(&DataFileHooks::WriteDBDFile,
                  [this](const std::string&, const std::string& path, bool, bool, bool, bool, bool, bool) {
                    written.push_back(path);
                    std::ofstream(std::filesystem::path(path)) << "DBD";
                    return true;
                  });
    // Only the path is recorded; the file is not opened, so its content does not matter to a test.
    files.Install(&DataFileHooks::ReadDBDToFolder,
                  [this](const std::string& path, const std::string&, bool, bool) {
                    read.push_back(path);
                    return true;
                  });
  }
  MainWindowState state;
  MainWindowHooks hooks;
  std::vector<std::string> written, read;
  int upgrades = 0;
  bool upgradeAnswer = true;
  std::string run;
  test::ScopedHooks files;
};

TEST_F(FirstActivationTest, OnlyTheFirstActivationRunsTheSteps) {
  // The number is given as text here and must arrive in WorkFormNo as the integer 12000.
  Global.CommandLine.NO = "12000";
  Global.CommandLine.Mode = "entry";
  RunFirstActivation(state, hooks);
  EXPECT_EQ(upgrades, 1);
  EXPECT_TRUE(Global.ActivationDone);
  EXPECT_FALSE(Global.SystemBusy);
  EXPECT_TRUE(Global.LoggedIn);
  // The default work highlights T; enabling the menus passes over X and
  // comes back to it.
  EXPECT_EQ(state.CurrentButtonName, "T_Btn");
  EXPECT_EQ(Global.WorkFormNo, 12000);
  EXPECT_EQ(run, "U") << "MODE ENTRY opens the header/footer editor";
  // The counters run on over both calls, so a repeated step would show as 2 upgrades or as "UU".
  RunFirstActivation(state, hooks);
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(run, "U");
}

TEST_F(FirstActivationTest, TheBookingRepliesEntryFollowsItsSetting) {
  // The switch has to be set before the activation, which decides there whether the entry shows.
  Global.Settings.Switches["UsageKZWSOXML"] = true;
  RunFirstActivation(state, hooks);
  EXPECT_TRUE(state.Entry("SOBookingConfirmation").Visible);
}

TEST_F(FirstActivationTest, ARefusedUpgradeLeavesOnlyTheExit) {
  upgradeAnswer = false;
  RunFirstActivation(state, hooks);
  EXPECT_FALSE(state.Entry("LoginStart").Visible);
  EXPECT_FALSE(state.Entry("MenuCompany1").Visible);
  EXPECT_FALSE(Global.LoggedIn);
  EXPECT_FALSE(Global.SystemBusy);
  EXPECT_FALSE(Global.ActivationDone);
  // ActivationDone is still false after the refusal, so the second call cannot be held back by
  // that flag; the upgrade must not be asked for again all the same.
  RunFirstActivation(state, hooks);
  EXPECT_EQ(upgrades, 1);
}

// On a new database the user table appears only in the first activation's
// upgrade, after the window's show step looked for it.
TEST_F(FirstActivationTest, ALoginIsAskedWhenTheUpgradeCreatesTheUserTable) {
  Global.PasswordSystem = true;
  ASSERT_FALSE(db->TableExists("VYRPSW"));
  // The show step runs first and finds no user table, so it leaves LoginStart hidden although
  // PasswordSystem is on. The activation therefore has to look for the table again after the
  // upgrade.
  RunMainWindowShow(state);
  ASSERT_FALSE(state.Entry("LoginStart").Visible);
  // Replaces the counting hook, so upgrades stays 0 in this test.
  hooks.StartupUpgrade = [this] {
    db->CreateTable(*TableCatalogue().Find("VYRPSW"));
    return true;
  };
  int dialogs = 0;
  // Returning false means that no login was made. The start menu must then stay within reach while
  // the file menu is hidden.
  hooks.LoginDialog = [&dialogs] {
    ++dialogs;
    return false;
  };
  RunFirstActivation(state, hooks);
  EXPECT_EQ(dialogs, 1);
  EXPECT_FALSE(Global.LoggedIn);
  EXPECT_FALSE(Global.Supervisor);
  EXPECT_TRUE(state.Entry("MMenuStart").Visible);
  EXPECT_FALSE(state.Entry("MMenuFile").Visible);
}

// The release list's entry follows its tables, which a new database gets
// only from the first activation's upgrade.
TEST_F(FirstActivationTest, TablesTheUpgradeCreatesShowTheirEntries) {
  // These conditions are met from the start, so the missing tables are what keeps the entry hidden
  // until the hook creates them.
  Global.LoggedIn = Global.CanEDI = Global.EDIProgramFound = true;
  ASSERT_FALSE(Global.HasEDI5204);
  hooks.StartupUpgrade = [this] {
    for (const char* table : {"EDIH5204", "EDIB5204"}) db->CreateTable(*TableCatalogue().Find(table));
    return true;
  };
  RunFirstActivation(state, hooks);
  EXPECT_TRUE(Global.HasEDI5204);
  EXPECT_TRUE(state.Entry("Report5204MenuItem").Visible);
}

// Follows one job through the whole mode: the argument JOB.TXT gives JOB.DBD in the same folder,
// which is written, read back, made the open file and entered in FileMgr, and then U runs.
TEST_F(FirstActivationTest, AutomationMode2CreatesRegistersAndOpensTheHeaderEditor) {
  InstallFakeDataFiles();
  // The registry row goes into this table, so it must exist before the menus are enabled.
  db->CreateTable(*TableCatalogue().Find("FileMgr"));
  Global.LoggedIn = true;
  Global.OPName = "ANN";  // the registry row is one operator's
  Global.IEType = "I";
  Global.AutomationState = 2;
  Global.AutomationIEType = "I";
  Global.CommandArg1 = Folder() + "JOB.TXT";
  EnableMainMenus(state, hooks);
  EXPECT_EQ(written, std::vector<std::string>{Folder() + "JOB.DBD"});
  EXPECT_EQ(read, std::vector<std::string>{Folder() + "JOB.DBD"});
  EXPECT_EQ(Global.OpenDataPath, Folder() + "JOB.DBD");
  EXPECT_EQ(Global.WorkFormNo, 16000);
  EXPECT_EQ(run, "U");
  Query query;
  query.SetSQL("Select `Customer`, `FileName`, `IEType` From `FileMgr`");
  query.Open();
  ASSERT_FALSE(query.Eof());
  // No customer was set in this test, so the row carries the text for "undecided" instead of an
  // empty field.
  EXPECT_EQ(query.FieldByName("Customer").AsString(), "未定"_b5);
  EXPECT_EQ(query.FieldByName("FileName").AsString(), "JOB.DBD");
  EXPECT_EQ(query.FieldByName("IEType").AsString(), "I");
}

TEST_F(FirstActivationTest, AutomationMode1OnAMissingFileOpensNothingAndStillRunsEDI) {
  InstallFakeDataFiles();
  Global.LoggedIn = true;
  Global.CanEDI = true;
  Global.IEType = "E";
  Global.AutomationState = 1;
  Global.AutomationIEType = "E";
  // No such file is created. The fake reader would report success for any path, so the empty read
  // list shows that the reader was never called.
  Global.CommandArg1 = Folder() + "NONE.TXT";
  EnableMainMenus(state, hooks);
  EXPECT_TRUE(read.empty());
  EXPECT_TRUE(Global.OpenDataPath.empty());
  EXPECT_EQ(run, "N");
}

TEST_F(FirstActivationTest, ProgramDateIsComparedWithTheRegisteredDate) {
  WriteFile("db/VYREXEDate.INI", "[System]\r\nVYREXEDate=2025/08/20\r\n");
  CheckProgramDate();
  EXPECT_TRUE(ui->Messages().empty());
  // One day later than the program's own date, which gives exactly one message naming both dates.
  // The file has no section line this time, and its value must be found nevertheless.
  WriteFile("db/VYREXEDate.INI", "VYREXEDate=2025/08/21\r\n");
  CheckProgramDate();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0],
            "使用的程式與系統登記的日期不符 !\r\n\r\n目前使用程式的日期是：2025/08/20\r\n"
            "系統登記程式的日期是：2025/08/21");
}

// The menus are worked out anew by each SetSpecialDataMenus call, so the call is repeated after
// every change of a switch. DBD2XMLOn gives the menu something to hold, and ToolMenuAtMainPanel
// chooses between the plain entry and the one ending in _A.
TEST_F(FirstActivationTest, SpecialDataMenuAppearsAtTheChosenPlace) {
  Global.Settings.Switches["DBD2XMLOn"] = true;
  SetSpecialDataMenus(state);
  EXPECT_TRUE(state.Entry("ExportSpecialData").Visible);
  EXPECT_FALSE(state.Entry("ExportSpecialData_A").Visible);
  EXPECT_TRUE(state.Entry("ExportVYRXML_A").Visible);
  EXPECT_FALSE(state.Entry("ExportVYRText").Visible);
  Global.Settings.Switches["ToolMenuAtMainPanel"] = true;
  SetSpecialDataMenus(state);
  EXPECT_FALSE(state.Entry("ExportSpecialData").Visible);
  EXPECT_TRUE(state.Entry("ExportSpecialData_A").Visible);
  Global.Settings.Switches["DBD2XMLOn"] = false;
  SetSpecialDataMenus(state);
  EXPECT_FALSE(state.Entry("ExportSpecialData_A").Visible) << "an empty submenu stays hidden";
}

TEST_F(FirstActivationTest, ASecondCloseOnlyEndsTheProgram) {
  int fileManagerAsks = 0;
  hooks.FileManagerValues = [&fileManagerAsks] {
    ++fileManagerAsks;
    return std::optional<FileManagerCloseValues>();
  };
  // The first close returns true and sets ClosingStarted; a close that finds it under way returns
  // false.
  EXPECT_TRUE(CloseMainWindow(state, hooks));
  EXPECT_EQ(fileManagerAsks, 0) << "before the first activation no settings are written";
  EXPECT_TRUE(state.ClosingStarted);
  EXPECT_TRUE(state.CloseRequested);
  EXPECT_FALSE(CloseMainWindow(state, hooks));
}

}  // namespace
}  // namespace vyr
