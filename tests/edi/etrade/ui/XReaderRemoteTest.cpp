/*
 * Checks that the reply window can switch its listing between the local send log and another
 * office's, and that it stays local when the remote server is unreachable. The fixture puts one
 * row in each log, L1 locally and R1 under the alias OFFICE2, so the listed IDs tell which
 * database was read. The chosen reply base is state outside the window, so teardown resets it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/browser/RemoteReplyBase.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"
#include "support/LoopbackServers.h"

namespace vyr::test {
namespace {

// The reply window over a local send log and the remote one of another
// office (a second database folder registered as an alias).
class XReaderRemoteTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Global.ProgramPath = Folder();
    Global.StartupComplete = Global.MainWindowReady = true;
    CurrentReplyListSettings() = {};
    std::filesystem::create_directories(FolderPath() / "remote");
    DatabaseParams params;
    params.Folder = Folder() + "remote/";
    RegisterDatabase("OFFICE2", params);
    ASSERT_TRUE(WriteSystemINI("System", "RemoteTradeBase", "OFFICE2"));
    Log("", "L1");
    Log("OFFICE2", "R1");
  }
  void TearDown() override {
    // The remote choice outlives the window that made it, so it is undone before the alias it may
    // point to is removed.
    UseLocalReplyBase();
    UnregisterDatabase("OFFICE2");
    // Only the closed-port test registers this alias; dropping it here covers an assertion that
    // ends that test early.
    UnregisterDatabase("CLOSED");
    MainDatabaseTest::TearDown();
  }

  static void Log(const std::string& database, const std::string& msgId) {
    for (const char* table : {"X000Base", "X001Base"})
      FindDatabase(database)->CreateTable(*TableCatalogue().Find(table));
    Table log("X000Base", database);
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString(msgId);
    log.FieldByName("XMode").SetAsString("X301");
    log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 12, 10));
    log.Post();
  }

  static std::string Listed(const TXReaderFrm& form) {
    std::string ids;
    // IDs are joined without a separator, so comparing with "R1" also proves that no local row is
    // mixed in: both logs together would give "L1R1" or "R1L1".
    for (const SendLogRow& row : form.Listing().Rows) ids += row.MsgID;
    return ids;
  }
};

TEST_F(XReaderRemoteTest, ReadsTheRemoteLogUntilToldOtherwise) {
  EXPECT_EQ(OfferedRemoteReplyAlias(), "");  // the local mode offers none
  Global.DatabaseMode = 1;
  EXPECT_EQ(OfferedRemoteReplyAlias(), "OFFICE2");
  Global.DatabaseMode = 2;

  TXReaderFrm form(nullptr);
  EXPECT_EQ(Listed(form), "L1");
  form.RemoteMenuClick();
  EXPECT_EQ(Listed(form), "R1");
  EXPECT_EQ(form.windowTitle().toStdString(), "讀取貿易便捷化回覆訊息 (遠端)");
  EXPECT_EQ(ReadSystemINI("System", "LastRemoteTradeBase"), "Yes");
  {
    TXReaderFrm again(nullptr);  // the next opening reads the remote log at once
    EXPECT_EQ(Listed(again), "R1");
  }
  form.LocalMenuClick();
  EXPECT_EQ(Listed(form), "L1");
  EXPECT_EQ(form.windowTitle().toStdString(), "讀取貿易便捷化回覆訊息");
  EXPECT_TRUE(ui->Texts().empty());
}

// A remote server that does not answer on its port: said so, and the
// window stays with the program's database.
TEST_F(XReaderRemoteTest, ClosedPortFallsBackToTheLocalLog) {
  // Opening a listener and closing it at once yields a port number that nothing answers on.
  int port = 0;
  ::close(ListenOnLoopback(port));
  DatabaseParams params;
  params.Engine = DatabaseParams::EngineKind::MariaDB;
  params.Host = "127.0.0.1";
  params.Port = static_cast<unsigned>(port);
  params.DatabaseName = "vyr";
  params.Tls = DatabaseParams::TlsMode::Off;
  RegisterDatabase("CLOSED", params);
  // Replaces the OFFICE2 entry from SetUp, so the menu click below tries the closed port.
  ASSERT_TRUE(WriteSystemINI("System", "RemoteTradeBase", "CLOSED"));
  TXReaderFrm form(nullptr);
  form.RemoteMenuClick();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "無法連至 CLOSED !");
  EXPECT_FALSE(RemoteReplyMode());
  EXPECT_EQ(Listed(form), "L1");
}

}  // namespace
}  // namespace vyr::test
