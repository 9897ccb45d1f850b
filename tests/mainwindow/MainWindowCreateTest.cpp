/*
 * Runs the main window's creation from the program arguments to an open database, both on a local
 * file and on a MariaDB server named in aliases.ini. A test prepares the alias file, the stored
 * password and the dialog answers before it calls Create, because creation uses them as it goes.
 * Afterwards it checks Global, the window state and the texts shown. The tests that need a real
 * server skip themselves when none is configured.
 */
#include "mainwindow/MainWindowCreate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "common/Global.h"
#include "common/datafile/WorkFolders.h"
#include "common/db/AliasRegistry.h"
#include "common/system/SecretSettings.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/text/TextCodec.h"
#include "session/MainWindowState.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// The whole creation on a fresh database, with the user's data folder (the
// work drive) inside the test folder.
class MainWindowCreateTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The environment belongs to the whole process, so the old value is kept for TearDown.
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome_ = old;
    setenv("XDG_DATA_HOME", (Folder() + "data").c_str(), 1);
    // Reports one byte more than the minimum, so the outcome does not depend on the disk of the
    // machine running the tests.
    InstallFreeSpaceProbe([](const std::string&, std::uint64_t& freeBytes) {
      freeBytes = kWorkDriveMinimumFree + 1;
      return true;
    });
    hooks.RepairPasswordTable = [this] { ++repairs; };
  }
  void TearDown() override {
    InstallFreeSpaceProbe(nullptr);
    // A variable that was set but empty is removed too; the XDG convention treats both cases
    // alike.
    if (oldDataHome_.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
    MainDatabaseTest::TearDown();
  }
  // Creation takes its arguments from Global. The empty stream stands in for standard input, so
  // nothing waits for typing.
  bool Create(std::vector<std::string> arguments) {
    Global.ProgramArguments = std::move(arguments);
    std::istringstream none;
    return RunMainWindowCreate(state, hooks, none);
  }
  MainWindowState state;
  MainWindowHooks hooks;
  int repairs = 0;

 private:
  std::string oldDataHome_;
};

TEST_F(MainWindowCreateTest, CreationSetsTheEditionSwitchesAndCommandLine) {
  Global.LocaleCountryCode = "86";
  ASSERT_TRUE(Create({Folder(), "-x", "C01"}));
  EXPECT_TRUE(Global.StartupSucceeded);
  EXPECT_TRUE(Global.AirEdition);
  EXPECT_EQ(Global.DefaultSectionName, "Air_Default");
  EXPECT_EQ(state.WindowCaption, LocalizeWording("DAZU Morvek文件管理系統(空運)"_b5));
  EXPECT_TRUE(Global.Since20230808) << "the test clock is in 2026";
  EXPECT_EQ(Global.ProgramVersionDate, "250820");
  EXPECT_EQ(Global.CurrentCustomer, "C01");
  EXPECT_EQ(Global.DateFormatText, "yyyy/mm/dd");
  // Creation leaves the program marked busy; the first activation clears the mark.
  EXPECT_TRUE(Global.SystemBusy);
  EXPECT_TRUE(state.FirstActivation);
  EXPECT_FALSE(state.Entry("EDIReader").Visible);
  EXPECT_EQ(state.Entry("D_Btn").Caption, "載入資料檔   <D>"_b5);
  EXPECT_TRUE(std::filesystem::exists(Folder() + "VYRDATA.DB")) << "FormSEQ2 is made in the program folder";
  EXPECT_EQ(repairs, 0);
}

TEST_F(MainWindowCreateTest, ADamagedUserTableIsRepairedOnlyWhenTheUserSaysYes) {
  Global.UserTableFailed = true;
  // Answers are queued before the dialog appears. After No the flag stays set, so the second
  // creation asks again.
  ui->Answer(mrNo);
  ASSERT_TRUE(Create({Folder()}));
  EXPECT_EQ(repairs, 0);
  EXPECT_TRUE(Global.UserTableFailed);
  ui->Answer(mrYes);
  ASSERT_TRUE(Create({Folder()}));
  EXPECT_EQ(repairs, 1);
  EXPECT_FALSE(Global.UserTableFailed);
}

TEST_F(MainWindowCreateTest, AnAliasFileNamingTheServerStartsTheProgramOnTheSharedDatabase) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server))
    GTEST_SKIP() << "needs the MariaDB test server (VYR_TEST_MARIADB_SOCKET unset)";
  // Tests run in parallel processes: this one gets a database of its own.
  const std::string own = server.DatabaseName + "_alias_" + std::to_string(::getpid());
  // A connection of the test's own, used to create and drop the database apart from the one the
  // program opens.
  const auto serverDb = Database::Open("server", server);
  // An earlier run that ended early under the same process number may have left this database
  // behind.
  serverDb->Conn().Execute("DROP DATABASE IF EXISTS `" + own + "`");
  serverDb->Conn().Execute("CREATE DATABASE `" + own + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin");
  WriteFile("aliases.ini", "[VYR]\r\nDriver=MARIADB\r\nSocket=" + server.Socket + "\r\nDatabase=" + own +
                               "\r\nUser=" + server.User + "\r\n");

  Create({Folder()});
  EXPECT_EQ(Global.DatabaseMode, 1);
  EXPECT_TRUE(Global.SQLConnected);
  const std::shared_ptr<Database> main = FindDatabase("");
  EXPECT_TRUE(main->IsShared());
  EXPECT_EQ(main->Params().DatabaseName, own);

  // The program's connections go first, because a transaction still open on the tables would make
  // the drop wait for their metadata lock.
  CloseAllDatabases();
  serverDb->Conn().Execute("DROP DATABASE IF EXISTS `" + own + "`");
}

// Whether a message of the scripted answers' run holds the text.
bool Shown(const test::ScriptedUiPort& ui, const std::string& text) {
  for (const std::string& shown : ui.Texts())
    if (shown.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(MainWindowCreateTest, AServerThatCannotBeReachedIsSaidSoAndNeverReplacedByALocalDatabase) {
  // The socket path lies in the test folder, where nothing listens, so connecting fails without
  // any server being needed.
  WriteFile("aliases.ini", "[VYR]\r\nDriver=MARIADB\r\nSocket=" + Folder() +
                               "no-server.sock\r\nDatabase=vyr\r\nUser=clerk\r\n");
  // Retry leads to a second attempt and a second question, and Cancel then ends the creation: two
  // questions in all.
  ui->Answer(mrRetry);
  ui->Answer(mrCancel);
  EXPECT_FALSE(Create({Folder()}));
  EXPECT_FALSE(Global.StartupSucceeded);
  EXPECT_FALSE(Global.SQLConnected);
  int asked = 0;
  for (const std::string& text : ui->Texts())
    if (text.find("無法連線到資料庫伺服器 !") != std::string::npos) ++asked;
  EXPECT_EQ(asked, 2) << "asked again after the retry";
  EXPECT_TRUE(Shown(*ui, "伺服器沒有回應"));
  EXPECT_TRUE(Shown(*ui, "no-server.sock"));
  // A local file here would mean that work had silently gone to a different database from the one
  // the alias names.
  EXPECT_FALSE(std::filesystem::exists(Folder() + "data/vyr/Database/VYRDATA.DB"));
}

TEST_F(MainWindowCreateTest, AWrongPasswordIsToldApartAndTheRightOneStartsTheProgram) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server))
    GTEST_SKIP() << "needs the MariaDB test server (VYR_TEST_MARIADB_SOCKET unset)";
  test::ServerDatabase own(server, "login", "Right-pw-7");
  // The alias file carries the user but no password; that is stored separately under the alias
  // name.
  WriteFile("aliases.ini", "[VYR]\r\nDriver=MARIADB\r\nSocket=" + server.Socket + "\r\nDatabase=" +
                               own.Params().DatabaseName + "\r\nUser=" + own.Params().User + "\r\n");
  ASSERT_TRUE(WriteSecretValue(kAliasPasswordSection, "VYR", "wrong-pw"));
  ui->Answer(mrCancel);
  EXPECT_FALSE(Create({Folder()}));
  EXPECT_TRUE(Shown(*ui, "伺服器拒絕了這個帳號"));
  // The rejected password must not appear in any message.
  for (const std::string& text : ui->Texts()) EXPECT_EQ(text.find("wrong-pw"), std::string::npos);

  ASSERT_TRUE(WriteSecretValue(kAliasPasswordSection, "VYR", "Right-pw-7"));
  // Only the stored password has changed, so creation must be able to succeed after a failed
  // attempt in the same process.
  EXPECT_TRUE(Create({Folder()}));
  EXPECT_TRUE(Global.SQLConnected);
  EXPECT_EQ(FindDatabase("")->Params().DatabaseName, own.Params().DatabaseName);
}

}  // namespace
}  // namespace vyr
