// Saves while the server of the shared database has stopped answering: the
// data file is on disk all the same, the user hears of the registry once a
// save in plain words (no SQL), and the save asks the server once, within
// seconds, instead of waiting out the connector's minute for every registry
// write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "SaveFixture.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/db/SharedDatabaseReports.h"
#include "common/registry/FileRegistryUpdates.h"
#include "formats/datasave/DataFileSave.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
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

// A declaration started while the server was stopped, or busy with a
// backup's lock, is on disk without its registry row (the start's insert
// failed): the user's save after the server is back writes the row, as the
// start would have.
TEST_F(StoppedServerSaveTest, ADeclarationStartedWhileTheServerWasStoppedOrBusyGetsItsRowAtTheNextSave) {
  DatabaseParams server;
  if (!test::MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  test::ServerDatabase own(server, "startrow");
  // The server's socket under a name of the test's own (short, as socket
  // names must be): gone while the server is stopped, as a stopped server's
  // socket is.
  const std::filesystem::path socket = "/tmp/vyr-stopped-" + std::to_string(::getpid()) + ".sock";
  std::filesystem::remove(socket);
  std::filesystem::create_symlink(server.Socket, socket);
  struct Removed {
    std::filesystem::path Path;
    ~Removed() {
      std::error_code error;
      std::filesystem::remove(Path, error);
    }
  } removed{socket};
  DatabaseParams params = own.Params();
  params.Socket = socket.string();
  params.BusyWaitMs = 1000;
  RegisterDatabase("VYR", params);
  Global.DatabaseMode = 1;
  Global.OPName = "ANN";
  Global.CanUpdate = true;
  Global.WorkDataPath = work;
  InstallSharedDatabaseMessages();
  const TableDef* registry = TableCatalogue().Find("FileMgr");
  ASSERT_NE(registry, nullptr);
  FindDatabase("")->CreateTable(*registry);
  const auto rows = [](const std::string& name) {
    Query found("");
    found.SetSQL("Select `Customer`, `OPName` From `FileMgr` Where `FileName` = :Name");
    found.ParamByName("Name").SetAsString(name);
    found.Open();
    std::string seen;
    for (; !found.Eof(); found.Next())
      seen += found.FieldByName("Customer").AsString() + "/" + found.FieldByName("OPName").AsString() + ";";
    return seen;
  };

  for (const bool busy : {false, true}) {
    const std::string name = busy ? "BUSY" : "STOPPED";
    const std::string target = data + name + ".DBD";
    SetCurrentDBDFile(target);
    SetMainWorkFileInfo("ACME", data, name, "ANN", "I", "");
    if (busy) {
      own.Execute("FLUSH TABLES WITH READ LOCK");
    } else {
      std::filesystem::remove(socket);
      CloseAllDatabases();
    }
    // The start: its first save puts the file on disk, its registry row is
    // refused.
    ASSERT_TRUE(Save(target)) << name;
    EXPECT_FALSE(RegisterDataFileInFileMgr(target, "ACME")) << name;
    if (busy) {
      own.Execute("UNLOCK TABLES");
    } else {
      std::filesystem::create_symlink(server.Socket, socket);
      ASSERT_FALSE(ServerKnownDown(params)) << "the server greets again";
    }
    EXPECT_EQ(rows(name), "") << name;
    ASSERT_TRUE(Save(target)) << name;
    EXPECT_EQ(rows(name), "ACME/ANN;") << name;
    // Saved again, the file keeps its one row.
    ASSERT_TRUE(Save(target)) << name;
    EXPECT_EQ(rows(name), "ACME/ANN;") << name;
  }
}

}  // namespace
}  // namespace vyr
