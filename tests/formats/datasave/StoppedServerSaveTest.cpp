// Saves while the server of the shared database has stopped answering: the
// data file is on disk all the same, the user hears of the registry once a
// save in plain words (no SQL), and the save asks the server once, within
// seconds, instead of waiting out the connector's minute for every registry
// write.
#include <gtest/gtest.h>

#include <string>

#include "SaveFixture.h"
#include "common/db/SharedDatabaseReports.h"
#include "formats/datasave/DataFileSave.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerAnswerLimit.h"
#include "platform/db/ServerOutage.h"
#include "support/DbTestSupport.h"
#include "support/StoppableServerRelay.h"

namespace vyr {
namespace {

class StoppedServerSaveTest : public test::SaveFixture {
 protected:
  void TearDown() override {
    InstallSharedDatabaseReport({});
    SaveFixture::TearDown();
  }
  bool Save(const std::string& target) {
    return datasave::WriteDBDFile(work, target, false, true, false, false, false, false);
  }
};

TEST_F(StoppedServerSaveTest, TheFileIsSavedAndTheUserToldOnceASaveWithoutWaitingForTheServer) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "stopped");
  test::StoppableServerRelay relay(server.Socket);
  DatabaseParams throughRelay = own.Params();
  throughRelay.Socket = relay.Socket();
  RegisterDatabase("VYR", throughRelay);
  Global.DatabaseMode = 1;
  Global.FileMgrHasF10Value = true;
  Global.FileMgrHas.FileSize = true;
  Global.FileMgrHas.ItemNo = true;
  InstallSharedDatabaseMessages();
  const std::string target = WriteFile("data/A.DBD", "old");

  // The server answers: the save takes the save lock and writes the
  // registry (a table this database lacks: nothing to tell).
  ASSERT_TRUE(Save(target));
  EXPECT_TRUE(ui->Texts().empty());

  relay.Stop();
  for (int save = 1; save <= 3; ++save) {
    const std::string declNo = "AA  123456789" + std::to_string(save);
    WriteEntryFieldIn(work, test::kDeclNoEntry, declNo);
    // Records the path the save took.
    ServerAnswerLimit path(600);
    EXPECT_TRUE(Save(target)) << save;
    EXPECT_EQ(Contents(target), Saved(declNo)) << save;
    // One try of the server for the outage: the first save waits on the
    // connection it had until the limit cuts it, the later ones fail at
    // once as every other use does.
    EXPECT_EQ(path.Tries(), save == 1 ? 1 : 0) << save;
    EXPECT_EQ(path.Cut(), save == 1 ? 1 : 0) << save;
    EXPECT_GE(path.Skipped(), 2) << "the registry writes after it are not tried: " << save;
    ASSERT_EQ(ui->Texts().size(), static_cast<std::size_t>(save));
    const std::string told = ui->Texts().back();
    EXPECT_NE(told.find("已存檔，但資料庫伺服器沒有回應，檔案登錄沒有寫入資料庫。"), std::string::npos)
        << told;
    for (const char* sql : {"FileMgr", "Update", "GET_LOCK", "`"})
      EXPECT_EQ(told.find(sql), std::string::npos) << told;
  }
}

// A backup holds every table of the server for reading: the server greets
// and reads go on, but the save's registry write waits. The save waits once,
// within its bound (the server gives the write up itself), says the server
// is busy (not stopped), and the server is not taken for a stopped one
// afterwards.
TEST_F(StoppedServerSaveTest, ABusyServerIsSaidToBeBusyAndWaitedForOnceASave) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "busy");
  DatabaseParams params = own.Params();
  params.BusyWaitMs = 1000;
  RegisterDatabase("VYR", params);
  Global.DatabaseMode = 1;
  Global.FileMgrHasF10Value = true;
  Global.FileMgrHas.FileSize = true;
  InstallSharedDatabaseMessages();
  FindDatabase("")->Conn().Execute(
      "CREATE TABLE `FileMgr` (`FilePath` VARCHAR(255), `FileName` VARCHAR(255), `F10Value` TEXT, "
      "`FileSize` INT)");
  const std::string target = WriteFile("data/A.DBD", "old");
  ASSERT_TRUE(Save(target));
  ASSERT_TRUE(ui->Texts().empty());

  own.Execute("FLUSH TABLES WITH READ LOCK");
  WriteEntryFieldIn(work, test::kDeclNoEntry, "AA  1234567891");
  {
    ServerAnswerLimit path(600);
    EXPECT_TRUE(Save(target));
    EXPECT_EQ(path.Cut(), 0) << "the server gave the write up itself";
    EXPECT_TRUE(path.ServerBusy());
  }
  EXPECT_EQ(Contents(target), Saved("AA  1234567891"));
  ASSERT_EQ(ui->Texts().size(), 1u);
  const std::string told = ui->Texts().back();
  EXPECT_NE(told.find("資料庫伺服器正在忙(可能正在備份資料庫)"), std::string::npos) << told;
  EXPECT_EQ(told.find("沒有回應"), std::string::npos) << told;
  // Reads go on at once: no outage was noted.
  EXPECT_FALSE(ServerKnownDown(own.Params()));
  EXPECT_NO_THROW(FindDatabase("")->Conn().Execute("SELECT 1"));
  own.Execute("UNLOCK TABLES");
}

}  // namespace
}  // namespace vyr
