// Workstations on one MariaDB database, each started through the program's
// own path with an alias file naming the server: the first start creates
// the tables and the service login, a data file is registered on the
// server, a connection the server drops is said and taken up again, and two
// workstations started at once (two processes) make one set of tables, see
// each other's registry rows and never draw one message number twice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/registry/FileRegistryUpdates.h"
#include "edi/singlewindow/messages/FileNumbers.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

constexpr const char* kChildDatabase = "VYR_WORKSTATION_DATABASE";

class SharedDatabaseStartTest : public test::FirstStartTest {
 protected:
  // The tables of a workstation that works alone (the data files' work
  // tables are local in either mode).
  static bool LocalDatabaseMade() {
    return std::filesystem::exists(std::filesystem::path(Global.DatabasePath) / "VYRDATA.DB");
  }
};

TEST_F(SharedDatabaseStartTest, AFirstStartOnTheServerMakesItsTablesAndRegistersTheDataFile) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "first");
  PointAtServer(server, own.Params().DatabaseName);
  const std::string file = DataFolder() + "A1150001.DBD";
  TVYRFrm window;
  StartADeclaration(window, file);
  if (HasFatalFailure()) return;

  EXPECT_EQ(Global.DatabaseMode, 1);
  const std::shared_ptr<Database> db = FindDatabase("");
  ASSERT_TRUE(db->IsShared());
  EXPECT_EQ(db->Params().DatabaseName, own.Params().DatabaseName);
  EXPECT_EQ(Count(*db, "SELECT COUNT(*) FROM Company"), 1);
  EXPECT_EQ(Count(*db, "SELECT COUNT(*) FROM FileMgr WHERE FileName = 'A1150001'"), 1);
  EXPECT_FALSE(LocalDatabaseMade()) << "the shared mode makes no local database";

  // The server drops the connection: the user is told once, the data file
  // stays whole, and the next registry write connects anew.
  const auto sizeBefore = std::filesystem::file_size(file);
  own.Execute("KILL " + std::to_string(Count(*db, "SELECT CONNECTION_ID()")));
  EXPECT_FALSE(RegisterDataFileInFileMgr(file, ""));
  int told = 0;
  for (const std::string& text : ui->Texts())
    if (text.find("與資料庫伺服器的連線中斷 !") != std::string::npos) ++told;
  EXPECT_EQ(told, 1);
  EXPECT_EQ(std::filesystem::file_size(file), sizeBefore);
  EXPECT_TRUE(RegisterDataFileInFileMgr(file, ""));
  EXPECT_FALSE(LocalDatabaseMade());
  window.close();
}

// One workstation of the two-process test: started by the parent with the
// database in the environment, it starts the program, makes a data file of
// the name given and draws message numbers into a file.
TEST_F(SharedDatabaseStartTest, DISABLED_WorkstationProcess) {
  DatabaseParams server;
  const char* database = std::getenv(kChildDatabase);
  if (database == nullptr || !test::MariaDbTestParams(server)) GTEST_SKIP() << "started by the parent only";
  PointAtServer(server, database);
  TVYRFrm window;
  StartADeclaration(window, DataFolder() + std::getenv("VYR_WORKSTATION_FILE"));
  if (HasFatalFailure()) return;
  std::ofstream numbers(std::getenv("VYR_WORKSTATION_NUMBERS"));
  for (int i = 0; i < 12; ++i) numbers << NewDXMsgNo("12345678") << "\n";
  window.close();
}

TEST_F(SharedDatabaseStartTest, TwoWorkstationsStartingAtOnceMakeOneSetOfTablesAndShareTheRegistry) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "two");
  const char* const files[] = {"A1150001.DBD", "B1150001.DBD"};
  std::vector<std::unique_ptr<QProcess>> workstations;
  for (const char* name : files) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildDatabase, QString::fromStdString(own.Params().DatabaseName));
    environment.insert("VYR_WORKSTATION_FILE", name);
    environment.insert("VYR_WORKSTATION_NUMBERS", QString::fromStdString(Folder() + name + ".numbers"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QCoreApplication::applicationFilePath(),
                   {"--gtest_also_run_disabled_tests",
                    "--gtest_filter=SharedDatabaseStartTest.DISABLED_WorkstationProcess"});
    workstations.push_back(std::move(process));
  }
  for (auto& process : workstations) {
    ASSERT_TRUE(process->waitForFinished(300000));
    EXPECT_EQ(process->exitCode(), 0) << process->readAll().toStdString();
  }

  RegisterDatabase("WS1", own.Params());
  RegisterDatabase("WS2", own.Params());
  const auto db = FindDatabase("WS1");
  EXPECT_EQ(Count(*db, "SELECT COUNT(*) FROM Company"), 1) << "one first start made the tables";
  EXPECT_EQ(Count(*db, "SELECT COUNT(*) FROM FileMgr WHERE FileName IN ('A1150001', 'B1150001')"), 2);

  std::vector<std::string> numbers;
  for (const char* name : files) {
    std::ifstream in(Folder() + name + ".numbers");
    for (std::string line; std::getline(in, line);) {
      EXPECT_FALSE(line.empty()) << name;
      numbers.push_back(line);
    }
  }
  EXPECT_EQ(numbers.size(), 24u);
  EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size())
      << "a message number was drawn twice";

  // A registry row one workstation edits is locked to the other.
  Table first("FileMgr", "WS1");
  first.Open();
  first.Edit();
  Table second("FileMgr", "WS2");
  second.Open();
  try {
    second.Edit();
    ADD_FAILURE() << "the row being edited elsewhere was not reported locked";
  } catch (const DbError& error) {
    EXPECT_EQ(error.Kind(), DbErrorKind::RecordLocked);
  }
  first.Cancel();
  UnregisterDatabase("WS1");
  UnregisterDatabase("WS2");
}

}  // namespace
}  // namespace vyr
