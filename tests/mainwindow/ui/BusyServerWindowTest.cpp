// The program's window while another client holds the server's global read
// lock, as a backup does: a start with its login and a new declaration wait
// for the server once for the busy spell (within the alias's busy wait) and
// say that the server is busy, never that the connection was lost; once the
// lock is released the next save goes through at once and writes the
// registry row the new declaration's start could not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Global.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "platform/db/Database.h"
#include "platform/db/ServerOutage.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class BusyServerWindowTest : public test::FirstStartTest {
 protected:
  void TearDown() override {
    // Never leaves the server (shared by the other suites) holding its writes.
    if (own_) own_->Execute("UNLOCK TABLES");
    own_.reset();
    FirstStartTest::TearDown();
  }
  int Shown(const std::string& text) const {
    const std::vector<std::string> texts = ui->Texts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const std::string& shown) {
      return shown.find(text) != std::string::npos;
    }));
  }
  static std::uint64_t BusyWaitsSince(const ServerUseCounts& before) {
    return CurrentServerUseCounts().BusyWaits - before.BusyWaits;
  }

  std::unique_ptr<test::ServerDatabase> own_;
};

TEST_F(BusyServerWindowTest, AStartAndANewDeclarationWaitOnceSayTheServerIsBusyAndTheSaveAfterRegisters) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  own_ = std::make_unique<test::ServerDatabase>(server, "busywin");
  PointAtServer(server, own_->Params().DatabaseName, "BusyWait=1\r\n");
  {
    // The first start makes the tables.
    TVYRFrm first;
    StartADeclaration(first, DataFolder() + "A1150001.DBD");
    if (HasFatalFailure()) return;
    first.close();
  }
  const std::size_t textsBefore = ui->Texts().size();

  own_->Execute("FLUSH TABLES WITH READ LOCK");
  const ServerUseCounts before = CurrentServerUseCounts();
  TVYRFrm window;
  const std::string file = DataFolder() + "A1150002.DBD";
  StartADeclaration(window, file);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(BusyWaitsSince(before), 1u) << "one wait for the busy spell, not one a write";
  EXPECT_GT(CurrentServerUseCounts().WritesNotTried, before.WritesNotTried);
  EXPECT_GE(Shown("資料庫伺服器正在忙(可能正在備份資料庫)"), 1);
  EXPECT_EQ(Shown("與資料庫伺服器的連線中斷 !"), 0);
  EXPECT_EQ(Shown("資料庫伺服器沒有回應"), 0);
  for (std::size_t i = textsBefore; i < ui->Texts().size(); ++i)
    for (const char* raw : {"Lock wait", "General SQL error", "Insert", "Update"})
      EXPECT_EQ(ui->Texts()[i].find(raw), std::string::npos) << ui->Texts()[i];
  const std::shared_ptr<Database> db = FindDatabase("");
  EXPECT_EQ(Count(*db, "SELECT COUNT(*) FROM FileMgr WHERE FileName = 'A1150002'"), 0);

  own_->Execute("UNLOCK TABLES");
  const std::size_t textsAtUnlock = ui->Texts().size();
  Trigger(window, "MenuSaveData");
  EXPECT_EQ(BusyWaitsSince(before), 1u);
  EXPECT_EQ(ui->Texts().size(), textsAtUnlock) << ui->Texts().back();
  EXPECT_FALSE(ServerTakesNoWrites(ServerAddressOf(db->Params())));
  EXPECT_EQ(Count(*db, "SELECT COUNT(*) FROM FileMgr WHERE FileName = 'A1150002'"), 1)
      << "the save wrote the row the start could not";
  window.close();
}

}  // namespace
}  // namespace vyr
