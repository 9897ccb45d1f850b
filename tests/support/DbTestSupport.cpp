/*
 * Gives each test a database that parallel test processes do not share: on the server its name
 * ends in the process number, locally it lies in the test's own folder. The fixtures register
 * their parameters under the alias VYR and then fetch the default database into db. On the way out
 * db is released first, and a database made on the server is dropped again.
 */
#include "support/DbTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/Global.h"
#include "platform/db/Dialect.h"
#include "platform/system/FileSystem.h"

namespace vyr::test {

// An unset or empty socket variable means there is no server; params is then left untouched.
bool MariaDbTestParams(DatabaseParams& params) {
  const char* socket = std::getenv("VYR_TEST_MARIADB_SOCKET");
  if (!socket || !*socket) return false;
  params.Engine = DatabaseParams::EngineKind::MariaDB;
  params.Socket = socket;
  const char* name = std::getenv("VYR_TEST_MARIADB_DATABASE");
  params.DatabaseName = name && *name ? name : "vyr_test";
  params.User = "root";
  params.LockWaitMs = 1000;
  // The suites share one server, and a few of them hold its global read lock
  // for a moment: the others' writes wait that out instead of being refused.
  // The tests of the busy wait set their own.
  params.BusyWaitMs = 60000;
  return true;
}

ServerDatabase::ServerDatabase(const DatabaseParams& server, const std::string& tag,
                               const std::string& password, const std::string& charset)
    : params_(server) {
  // With database vyr_test, tag grants and process 42 the new database is vyr_test_grants_42. A
  // process number can come round again, so leftovers of that name are dropped before the create.
  const std::string suffix = "_" + tag + "_" + std::to_string(::getpid());
  params_.DatabaseName = server.DatabaseName + suffix;
  // Connects with the caller's parameters, not params_, because the new database does not exist
  // yet.
  root_ = Database::Open("server" + suffix, server);
  Execute("DROP DATABASE IF EXISTS `" + params_.DatabaseName + "`");
  Execute("CREATE DATABASE `" + params_.DatabaseName + "` CHARACTER SET " + charset);
  if (password.empty()) return;
  params_.User = "ws" + suffix;
  params_.Password = password;
  Execute("DROP USER IF EXISTS '" + params_.User + "'@'localhost'");
  Execute("CREATE USER '" + params_.User + "'@'localhost' IDENTIFIED BY '" + password + "'");
  Execute("GRANT ALL ON `" + params_.DatabaseName + "`.* TO '" + params_.User + "'@'localhost'");
}

ServerDatabase::~ServerDatabase() {
  CloseAllDatabases();
  Execute("DROP DATABASE IF EXISTS `" + params_.DatabaseName + "`");
  // Without a password no account was made and the user is still the server's own, which must
  // stay.
  if (params_.User != "root") Execute("DROP USER IF EXISTS '" + params_.User + "'@'localhost'");
}

void ServerDatabase::Execute(const std::string& sql) const { root_->Conn().Execute(sql); }

void DbEngineTest::SetUp() {
  ProgramTest::SetUp();
  if (Shared()) {
    // The skip leaves SetUp at once, but TearDown still runs, with db null and ownDatabase_ empty.
    if (!MariaDbTestParams(params))
      GTEST_SKIP() << "MariaDB half skipped: no test server (VYR_TEST_MARIADB_SOCKET unset)";
  } else {
    params.Folder = Folder();
    params.LockWaitMs = 200;
  }
  if (Shared()) {
    // Tests run in parallel processes: each gets a database of its own.
    auto server = Database::Open("server", params);
    ownDatabase_ = params.DatabaseName + "_" + std::to_string(::getpid());
    server->Conn().Execute("DROP DATABASE IF EXISTS `" + ownDatabase_ + "`");
    server->Conn().Execute("CREATE DATABASE `" + ownDatabase_ +
                           "` CHARACTER SET utf8mb4 COLLATE utf8mb4_bin");
    // Switched only after the create; from here the registration, SecondConnection and TearDown
    // all use the test's own database.
    params.DatabaseName = ownDatabase_;
  }
  RegisterDatabase("VYR", params);
  db = FindDatabase("");
}

void DbEngineTest::TearDown() {
  db.reset();
  CloseAllDatabases();
  // Empty on the local engine and after a skip, where there is nothing to drop and no server may
  // be running.
  if (!ownDatabase_.empty()) {
    auto server = Database::Open("server", params);
    server->Conn().Execute("DROP DATABASE IF EXISTS `" + ownDatabase_ + "`");
  }
  UnregisterDatabase("VYR");
  ProgramTest::TearDown();
}

void MainDatabaseTest::SetUp() {
  ProgramTest::SetUp();
  Global.DatabasePath = Folder() + "db/";
  Global.BaseDatabasePath = Global.DatabasePath;
  // Both paths name the same folder, which is made before the database is registered on it.
  std::filesystem::create_directories(ToFsPath(Global.DatabasePath));
  DatabaseParams params;
  params.Folder = Global.DatabasePath;
  RegisterDatabase("VYR", params);
  db = FindDatabase("");
}

void MainDatabaseTest::TearDown() {
  db.reset();
  ProgramTest::TearDown();
}

// Uses the fixture's current parameters under another alias, so it is meaningful only after SetUp.
std::shared_ptr<Database> DbEngineTest::SecondConnection() const { return Database::Open("VYR2", params); }

std::string EngineName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace vyr::test
