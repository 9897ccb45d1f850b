#include "edi/etrade/transport/VanTransfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "common/Global.h"
#include "common/files/FileTests.h"
#include "common/system/SettingsFiles.h"
#include "common/system/VanAccounts.h"
#include "edi/etrade/AccountPasswords.h"
#include "edi/etrade/transport/ScopedDataHome.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

// The day's log name of the test clock (2026-12-13).
constexpr const char* kLogName = "juvc/Log/20261213.log";

// A JUVC client as the real one behaves: it writes its flag and a "Result"
// line for the file into the day's log, or nothing at all.
class JuvcStandIn : public ProcessLauncher {
 public:
  explicit JuvcStandIn(std::string folder) : folder_(std::move(folder)) {}
  ProcessResult Run(const ProcessRequest& request) override {
    Requests.push_back(request);
    ProcessResult result;
    result.Started = Starts;
    result.Finished = Starts;
    result.ExitCode = 0;
    if (!Starts || Outcome.empty()) return result;
    const bool receive = request.Arguments.front() == "-RECEIVE";
    std::string log;
    ReadWholeFile(folder_ + "Log/20261213.log", log);
    for (const std::string& argument : request.Arguments)
      if (argument.rfind("-SEND:", 0) == 0)
        log += "Send " + fs::path(argument.substr(6)).filename().string() +
               "\r\nService\r\nResult: " + Outcome + "\r\n";
    fs::create_directories(folder_ + "Log");
    WriteFileAtomically(folder_ + "Log/20261213.log", log);
    WriteFileAtomically(folder_ + (receive ? ReceiveFlag : "SENT_S.FLG"), "");
    return result;
  }
  std::vector<ProcessRequest> Requests;
  bool Starts = true;
  std::string Outcome = "Success";
  std::string ReceiveFlag = "RECV_S.FLG";

 private:
  std::string folder_;
};

class VanTransferTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    Global.StartupComplete = true;
    Global.MainWindowReady = true;
    fs::create_directories(FolderPath() / "juvc/Log");
    WriteFile("VYR.INI", "[System]\r\neTradeJUVCPath=" + Folder() + "juvc/\r\n");
    client = std::make_shared<JuvcStandIn>(Folder() + "juvc/");
    InstallProcessLauncher(client);
    account = {"user", "pw", "S1", "R1", "host", "443", "Firm"};
    dataHome.emplace((FolderPath() / "home").string());
  }
  std::optional<ScopedDataHome> dataHome;
  ScopedHooks hooks;
  std::shared_ptr<JuvcStandIn> client;
  VanAccountLine account;
  std::string error;
};

TEST_F(VanTransferTest, JuvcLogResultsByFile) {
  EXPECT_EQ(CheckJUVCLog(Folder() + kLogName, "a.xml"), 6);
  WriteFile(
      kLogName,
      "Send a.xml\r\nResult: Success\r\nSend b.xml\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nResult: Success\r\n"
      "Send c.xml\r\nResult: Failed\r\nSend d.xml\r\nResult: Failed\r\nSend d.xml\r\nResult: Success\r\n");
  const std::pair<const char*, int> cases[] = {
      {"a.xml", 0}, {"b.xml", 6}, {"c.xml", 9}, {"d.xml", 0}, {"e.xml", 6}};
  for (const auto& [name, code] : cases) EXPECT_EQ(CheckJUVCLog(Folder() + kLogName, name), code) << name;
}

// The client gets an argument vector in its folder; the flag alone is not
// success, the log's "Result" line is; a file sent with success today is not
// sent again.
TEST_F(VanTransferTest, SendByJuvcReadsTheFlagAndTheLog) {
  const std::string file = Folder() + "out/X301 file.xml";
  EXPECT_EQ(SendByJUVC("A201", "X301", file, false, account, error), 0) << error;
  ASSERT_EQ(client->Requests.size(), 1u);
  const ProcessRequest& run = client->Requests[0];
  EXPECT_EQ(run.Program, Folder() + "juvc/JUVC.BAT");
  EXPECT_EQ(run.WorkingFolder, Folder() + "juvc/");
  EXPECT_EQ(run.Arguments,
            (std::vector<std::string>{"-USERID:user", "-PASSWORD:pw", "-SEND_ID:S1", "-RECV_ID:R1",
                                      "-SEND:" + file, "-SERVICE:A201", "-MSG_TYPE:X301"}));
  EXPECT_EQ(SendByJUVC("A201", "X301", file, false, account, error), 1);
  EXPECT_EQ(client->Requests.size(), 1u);
  // Without the whole log-in the client's own settings serve.
  client->Outcome = "Failed";
  EXPECT_EQ(SendByJUVC("A201", "X301", Folder() + "other.xml", true, {}, error), 9);
  EXPECT_EQ(client->Requests.back().Arguments,
            (std::vector<std::string>{"-SEND:" + Folder() + "other.xml", "-SERVICE:A201", "-MSG_TYPE:X301",
                                      "-RECEIVE"}));
  EXPECT_NE(error.find("other.xml"), std::string::npos);
}

// A flag an earlier run left does not end the wait: it is deleted first; no
// flag in three minutes is a time-out on the program's clock, a closed wait
// window ends at once.
TEST_F(VanTransferTest, JuvcWaitsEndByTimeOrByTheUser) {
  WriteFile("juvc/SENT_S.FLG", "");
  WriteFile(kLogName, "");
  client->Outcome.clear();
  EXPECT_EQ(SendByJUVC("A201", "X301", "a.xml", false, account, error), 5);
  EXPECT_FALSE(fs::exists(FolderPath() / "juvc/SENT_S.FLG"));
  EXPECT_GE(clock->Waits, 180);
  clock->Waits = 0;
  std::vector<std::string> waitWindow;
  hooks.Install(&VanLinkHooks::OpenWaitWindow, [&](const std::string& text) { waitWindow.push_back(text); });
  hooks.Install(&VanLinkHooks::WaitClosed, [](double) { return true; });
  hooks.Install(&VanLinkHooks::CloseWaitWindow, [&] { waitWindow.push_back("closed"); });
  EXPECT_EQ(ReceiveByJUVC(error), 5);
  EXPECT_EQ(clock->Waits, 0);
  EXPECT_EQ(waitWindow, (std::vector<std::string>{Utf8ToBig5("接收 JUVC 中！"), "closed"}));
}

TEST_F(VanTransferTest, JuvcFolderAndStartFailures) {
  client->Starts = false;
  EXPECT_EQ(SendByJUVC("A201", "X301", "a.xml", false, account, error), 2);
  EXPECT_FALSE(error.empty());
  WriteFile("VYR.INI", "[System]\r\neTradeJUVCPath=" + Folder() + "none/\r\n");
  EXPECT_EQ(SendByJUVC("A201", "X301", "a.xml", false, account, error), 2);
  EXPECT_NE(error.find("none"), std::string::npos);
  WriteFile("VYR.INI", "[System]\r\n");
  EXPECT_EQ(SendByJUVC("A201", "X301", "a.xml", false, account, error), 3);
  EXPECT_EQ(ReceiveByJUVC(error), 3);
}

TEST_F(VanTransferTest, ReceiveEndsWithEitherFlag) {
  for (const char* flag : {"RECV_S.FLG", "RECV_ND.FLG"}) {
    client->ReceiveFlag = flag;
    EXPECT_EQ(ReceiveByJUVC(error), 0) << flag;
    EXPECT_EQ(client->Requests.back().Arguments, std::vector<std::string>{"-RECEIVE"});
    fs::remove(FolderPath() / "juvc" / flag);
  }
}

// The real thing: a client script found in its folder writes the flag and
// the log as the UVC client does.
TEST_F(VanTransferTest, AClientScriptRunsInItsFolder) {
  InstallProcessLauncher(nullptr);
  const std::string script =
      WriteFile("juvc/JUVC.BAT",
                "#!/bin/sh\n"
                "mkdir -p Log\n"
                "for a in \"$@\"; do case \"$a\" in -SEND:*) f=\"${a#-SEND:}\";; esac; done\n"
                "printf 'Send %s\\r\\nResult: Success\\r\\n' \"$(basename \"$f\")\" >> "
                "Log/$(date +%Y%m%d).log\n"
                ": > SENT_S.FLG\n");
  fs::permissions(ToFsPath(script), fs::perms::owner_all);
  // The day's log follows the system's date in this run.
  InstallClock(nullptr);
  EXPECT_EQ(SendByJUVC("A201", "X301", Folder() + "long folder name/x 1.xml", false, account, error), 0)
      << error;
  EXPECT_TRUE(fs::exists(FolderPath() / "juvc/SENT_S.FLG"));
}

// Accounts by VAN and direction, only where the program's own transport is
// used; the port defaults by VAN; UVC without an account takes UVC.INI.
TEST_F(VanTransferTest, AccountsAndTheAccountInUse) {
  db->CreateTable(*TableCatalogue().Find("XFTPID"));
  Table rows("XFTPID");
  rows.Open();
  const struct {
    const char* Van;
    const char* Name;
    const char* TX;
    const char* RX;
  } accounts[] = {{"2", "A", "T", "T"}, {"2", "B", "F", "T"}, {"4", "P", "T", "F"}};
  for (const auto& a : accounts) {
    rows.Append();
    rows.FieldByName("VAN").SetAsString(a.Van);
    rows.FieldByName("XMode").SetAsString("All");
    rows.FieldByName("CName").SetAsString(a.Name);
    rows.FieldByName("LoginID").SetAsString(std::string("id") + a.Name);
    rows.FieldByName("TX").SetAsString(a.TX);
    rows.FieldByName("RX").SetAsString(a.RX);
    ASSERT_TRUE(WriteAccountPassword(rows, "pw"));
    rows.Post();
  }
  rows.Close();
  ETradeSettings settings;
  settings.VANID = "2";
  EXPECT_TRUE(ReadVANAccountTable("2", "T", settings).empty());
  settings.UVCByVYR = true;
  const auto send = ReadVANAccountTable("", "T", settings);
  ASSERT_EQ(send.size(), 1u);
  EXPECT_EQ(send[0].Name, "A");
  EXPECT_EQ(send[0].Password, "pw");
  EXPECT_EQ(ReadVANAccountTable("2", "R", settings).size(), 2u);
  EXPECT_TRUE(ReadVANAccountTable("4", "T", settings).empty());
  settings.SeaCargoByVYR = true;
  EXPECT_EQ(ReadVANAccountTable("4", "T", settings).size(), 1u);

  EXPECT_EQ(ParseVanAccountText("1", "id,pw,s,r,host").Port, "6600");
  EXPECT_EQ(ParseVanAccountText("4", "id,pw,s,r,host,x").Port, "21");
  EXPECT_EQ(ParseVanAccountText("2", VanAccountText(send[0])).LoginID, "idA");
  VanAccountLine none;
  EXPECT_FALSE(GetCurrentVANAccount("1", none, settings));
  db->Conn().Execute("DELETE FROM `XFTPID` WHERE `VAN` = '2'");
  settings.JUVCPath = Folder() + "juvc/";
  WriteFile("juvc/UVC.INI", "Login_ID=uvcuser\r\nLogin_Password=secret\r\nServer_IP=uvc.example\r\n");
  EXPECT_TRUE(GetCurrentVANAccount("2", none, settings));
  EXPECT_EQ(none.LoginID, "uvcuser");
  EXPECT_EQ(none.Password, "secret");
  EXPECT_EQ(none.Port, "443");
}

TEST_F(VanTransferTest, TradeVanFoldersByAgency) {
  ETradeSettings settings;
  settings.DataPath = Folder() + "data/";
  const std::pair<const char*, const char*> cases[] = {
      {"X101", "data/X201/"}, {"X201", "data/X201/"}, {"X301", "data/X301/"}, {"X401", "data/X401/"},
      {"X601", "data/"},      {"XSEA", "data/"},      {"X501", "data/"}};
  for (const auto& [message, folder] : cases)
    EXPECT_EQ(GetTradeVanDataFolder(message, settings), Folder() + folder) << message;
  EXPECT_TRUE(fs::is_directory(FolderPath() / "data/X401"));
  settings.TVByVYR = true;
  EXPECT_EQ(GetTradeVanDataFolder("X101", settings), Folder() + "data/");
}

// With the link asked for but not installed the transfer fails.
TEST_F(VanTransferTest, TradeVanWithoutItsOwnLink) {
  ETradeSettings settings;
  settings.TVByVYR = true;
  EXPECT_EQ(SendFileByTradeVan("A101", "X201", WriteFile("a.xml"), account, settings), 10);
  settings.UVCByVYR = true;
  EXPECT_EQ(SendFileByUVC("A101", "X201", "a.xml", account, settings), 10);
}

// Without the program's own client its download is offered: Ignore stops
// the asking and No leaves the file for the VAN's client, as does a download
// that brings nothing; one that brings the client sends through the
// program's own link, which is then remembered.
TEST_F(VanTransferTest, TradeVanWithoutItsClientOffersItsDownload) {
  const std::string tools = Folder() + "home/vyr/VanClient/";
  EXPECT_EQ(TransportToolsFolder(), tools);
  std::vector<std::string> downloads;
  bool bring = false;
  hooks.Install(&VanLinkHooks::DownloadTransportTools, [&](const std::string& folder) {
    downloads.push_back(folder);
    fs::create_directories(ToFsPath(folder));
    if (bring)
      for (const char* name : {"TYMCOMM.EXE", "tsdolsdc.dll", "GZip.EXE"})
        WriteFile("home/vyr/VanClient/" + std::string(name));
  });
  int linked = 0;
  hooks.Install(&VanLinkHooks::TradeVanLink,
                [&](const std::string&, const std::string&, const std::string&, const VanAccountLine&) {
                  ++linked;
                  return 0;
                });
  const ETradeSettings settings;
  ui->Answer(mrIgnore);
  EXPECT_EQ(SendFileByTradeVan("A101", "X201", "a.xml", account, settings), 0);
  EXPECT_EQ(SendFileByTradeVan("A101", "X201", "a.xml", account, settings), 0);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "有新的傳輸程式可以下載。\r\n\r\n您要下載嗎 ?\r\n不要再詢問，按 [忽略]。");
  EXPECT_EQ(ReadSystemINI("System", "eTradeTVByVYRASK"), "No");
  WriteSystemINI("System", "eTradeTVByVYRASK", "Yes");
  for (const int answer : {mrNo, mrYes}) {
    ui->Answer(answer);
    EXPECT_EQ(SendFileByTradeVan("A101", "X201", "a.xml", account, settings), 0);
  }
  EXPECT_EQ(downloads, std::vector<std::string>{tools});
  EXPECT_EQ(linked, 0);
  bring = true;
  ui->Answer(mrYes);
  EXPECT_EQ(SendFileByTradeVan("A101", "X201", WriteFile("a.xml"), account, settings), 0);
  EXPECT_EQ(downloads.size(), 2u);
  EXPECT_EQ(linked, 1);
  EXPECT_EQ(ReadSystemINI("System", "eTradeTVByVYR"), "Yes");
}

// The link gets a copy in the scratch folder; afterwards the scratch folder
// loses its XML files (whatever the case of the name) and goes once empty,
// and the file moves into Backup/ beside it, replacing an older one, also
// when the transfer failed. A file that cannot be copied gives 6.
TEST_F(VanTransferTest, TradeVanUploadGoesThroughACopyAndEndsInBackup) {
  const std::string scratch = TymCommFolder();
  EXPECT_EQ(scratch, Folder() + "home/vyr/TymCommDir/");
  std::string handed;
  bool copyThere = false;
  int code = 0;
  hooks.Install(&VanLinkHooks::TradeVanLink, [&](const std::string& direction, const std::string& message,
                                                 const std::string& file, const VanAccountLine& used) {
    EXPECT_EQ(direction, "S");
    EXPECT_EQ(message, "X201");
    EXPECT_EQ(used.LoginID, "user");
    handed = file;
    copyThere = fs::exists(ToFsPath(file));
    WriteFile("home/vyr/TymCommDir/left.xml");
    return code;
  });
  for (const char* folder : {"a long data folder/Backup", "out"})
    fs::create_directories(FolderPath() / folder);
  const std::string file = WriteFile("a long data folder/x201 0001.xml", "<X201/>");
  WriteFile("a long data folder/Backup/x201 0001.xml", "older");
  EXPECT_EQ(SendFileByTymComm("X201", file, account), 0);
  EXPECT_EQ(handed, scratch + "x201 0001.xml");
  EXPECT_TRUE(copyThere);
  EXPECT_FALSE(fs::exists(ToFsPath(scratch)));
  EXPECT_FALSE(fs::exists(ToFsPath(file)));
  std::string moved;
  ASSERT_TRUE(ReadWholeFile(Folder() + "a long data folder/Backup/x201 0001.xml", moved));
  EXPECT_EQ(moved, "<X201/>");

  // A failed transfer moves the file all the same; other files keep the
  // scratch folder.
  code = 10;
  fs::create_directories(ToFsPath(scratch));
  WriteFile("home/vyr/TymCommDir/.hidden.XML");
  WriteFile("home/vyr/TymCommDir/LEFT.XML");
  const std::string second = WriteFile("out/b.xml");
  EXPECT_EQ(SendFileByTymComm("X201", second, account), 10);
  EXPECT_TRUE(fs::exists(FolderPath() / "out/Backup/b.xml"));
  EXPECT_FALSE(fs::exists(FolderPath() / "home/vyr/TymCommDir/LEFT.XML"));
  EXPECT_TRUE(fs::exists(FolderPath() / "home/vyr/TymCommDir/.hidden.XML"));

  handed.clear();
  EXPECT_EQ(SendFileByTymComm("X201", Folder() + "out/gone.xml", account), 6);
  EXPECT_TRUE(handed.empty());
}

}  // namespace
}  // namespace vyr::test
