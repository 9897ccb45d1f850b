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
    // One try of the server a save: the first waits on the connection it
    // had until the limit cuts it, the later ones try to connect anew.
    EXPECT_EQ(path.Tries(), 1) << save;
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

}  // namespace
}  // namespace vyr
