// Two workstations started at once on a MariaDB database an older build
// made (two processes, each through the program's own start): one brings
// the tables and widths catalogued since, the other waits for it and finds
// nothing left to do, and no row is lost.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/files/ErrorLogs.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/upgrade/FirstStart.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

constexpr const char* kUpgradingDatabase = "VYR_UPGRADING_DATABASE";
constexpr const char* kUpgradingLog = "VYR_UPGRADING_LOG";

class SharedDatabaseUpgradeTest : public test::FirstStartTest {};

// One workstation: started by the parent with the database in the
// environment, it starts the program up to the login and leaves its
// upgrade log where the parent reads it.
TEST_F(SharedDatabaseUpgradeTest, DISABLED_WorkstationProcess) {
  DatabaseParams server;
  const char* database = std::getenv(kUpgradingDatabase);
  if (database == nullptr || !test::MariaDbTestParams(server)) GTEST_SKIP() << "started by the parent only";
  PointAtServer(server, database);
  // The firm's logo was put in place when the database was first made.
  std::filesystem::create_directories(ToFsPath(Global.UserImagePath));
  WriteProgramLogo(Global.UserImagePath + Global.LogoName + ".BMP");
  TVYRFrm window;
  StartAndLogIn(window);
  if (HasFatalFailure()) return;
  std::string log;
  ReadWholeFile(Global.WindowsPath + kUpgradeLogName, log);
  std::ofstream(std::getenv(kUpgradingLog), std::ios::binary) << log;
  window.close();
}

TEST_F(SharedDatabaseUpgradeTest, TwoWorkstationsStartingOnAnOldDatabaseUpgradeItOnce) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "older");
  RegisterDatabase("OLDER", own.Params());
  {
    // The database as an older build left it: without the house waybill
    // map and the booking replies, the format errors' kind 10 wide.
    const auto db = FindDatabase("OLDER");
    db->CreateCataloguedTables();
    for (const char* table : {"HAWB", "KZWSOASK"}) db->DeleteTable(table);
    TableDef older = *TableCatalogue().Find("X903_2nd");
    for (FieldDef& field : older.Fields)
      if (field.Name == "ErrorType") field.Size = 10;
    db->CreateTable(older);
    Table errors("X903_2nd", "OLDER");
    errors.Open();
    for (const char* kind : {"SCHEMA ERR", "ID ERROR"}) {
      errors.Append();
      errors.FieldByName("MsgID").SetAsString("M1");
      errors.FieldByName("ErrorType").SetAsString(kind);
      errors.Post();
    }
    errors.Close();
    Table company("Company", "OLDER");
    company.Open();
    company.Append();
    company.FieldByName("Name").SetAsString("Alder Customs Brokers");
    company.Post();
    company.Close();
  }
  std::vector<std::unique_ptr<QProcess>> workstations;
  for (int i = 0; i < 2; ++i) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kUpgradingDatabase, QString::fromStdString(own.Params().DatabaseName));
    environment.insert(kUpgradingLog,
                       QString::fromStdString(Folder() + "upgrade" + std::to_string(i) + ".log"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QCoreApplication::applicationFilePath(),
                   {"--gtest_also_run_disabled_tests",
                    "--gtest_filter=SharedDatabaseUpgradeTest.DISABLED_WorkstationProcess"});
    workstations.push_back(std::move(process));
  }
  for (auto& process : workstations) {
    ASSERT_TRUE(process->waitForFinished(300000));
    EXPECT_EQ(process->exitCode(), 0) << process->readAll().toStdString();
  }

  int upgraded = 0;
  for (int i = 0; i < 2; ++i) {
    std::string log;
    ReadWholeFile(Folder() + "upgrade" + std::to_string(i) + ".log", log);
    if (log.empty()) continue;
    ++upgraded;
    for (const char* line :
         {"新增資料表 HAWB", "新增資料表 KZWSOASK", "加寬欄位 X903_2nd.ErrorType 10 -> 20"})
      EXPECT_NE(Big5ToUtf8(log).find(line), std::string::npos) << line << "\n" << Big5ToUtf8(log);
  }
  EXPECT_EQ(upgraded, 1) << "one workstation upgrades, the other finds it done";
  const auto db = FindDatabase("OLDER");
  db->ForgetSchema();
  for (const char* table : {"HAWB", "KZWSOASK"}) EXPECT_TRUE(db->TableExists(table)) << table;
  EXPECT_EQ(Count(*db,
                  "SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                  "DATABASE() AND TABLE_NAME = 'X903_2nd' AND COLUMN_NAME = 'ErrorType'"),
            20);
  EXPECT_EQ(Count(*db, "SELECT COUNT(*) FROM `X903_2nd` WHERE `ErrorType` IN ('SCHEMA ERR', 'ID ERROR')"), 2);
  EXPECT_EQ(Count(*db, "SELECT COUNT(*) FROM `Company`"), 1);
  UnregisterDatabase("OLDER");
}

}  // namespace
}  // namespace vyr
