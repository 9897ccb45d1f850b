#include "edi/etrade/transport/TymCommLink.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "edi/etrade/transport/TransferWait.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

// TradeVan's client as it behaves: it reads its two settings files and
// leaves its flag (or a log line) when it is done.
class TymCommStandIn : public ProcessLauncher {
 public:
  explicit TymCommStandIn(std::string folder) : folder_(std::move(folder)) {}
  // Everything is recorded first and the flag and log are left last, as by a client that has
  // finished. STConfig.SYS must be read here, because it is deleted before RunTymComm returns. The
  // flag is left even when Starts is false, so a failed start has to win over a flag that is
  // present.
  ProcessResult Run(const ProcessRequest& request) override {
    Requests.push_back(request);
    if (Stop) Stop->TakeDoing(Doing, Title);
    ReadWholeFile(folder_ + "STConfig.SYS", Settings);
    std::error_code error;
    SettingsPermissions = fs::status(folder_ + "STConfig.SYS", error).permissions();
    ProcessResult result;
    result.Started = Starts;
    if (!Flag.empty()) WriteFileAtomically(folder_ + Flag, "");
    if (!Log.empty()) WriteFileAtomically(folder_ + "TVFTP.Log", Log);
    return result;
  }
  std::vector<ProcessRequest> Requests;
  std::string Settings;
  fs::perms SettingsPermissions{};
  bool Starts = true;
  // The flag of an upload; a download waits for MDCRCV.FLG. An empty name leaves no flag at all.
  std::string Flag = "MDCXMIT.FLG";
  std::string Log;
  // What the wait window showed when the client started.
  TransferStop* Stop = nullptr;
  std::string Doing, Title;

 private:
  std::string folder_;
};

class TymCommLinkTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    for (const char* folder : {"tv", "scratch"}) fs::create_directories(FolderPath() / folder);
    WriteFile("VYR.INI", "[System]\r\nTymCommPath=" + Folder() + "tv\r\n");
    // All three must exist, or a run ends before the client is started.
    for (const char* name : {"tv/TYMCOMM.EXE", "tv/tsdolsdc.dll", "tv/GZip.EXE"}) WriteFile(name, "");
    client = std::make_shared<TymCommStandIn>(Folder() + "tv/");
    InstallProcessLauncher(client);
  }
  std::shared_ptr<TymCommStandIn> client;
  // The blanks around the user and password are there on purpose: the settings must carry them
  // trimmed, as UserID=tvuser and UserPWD=pw.
  VanAccountLine account{" tvuser ", " pw ", "S1", "R1", "tv.example", "7000", "Firm"};
  std::string message;
  ScopedHooks hooks;
};

TEST_F(TymCommLinkTest, SettingsFilesByKindAndDirection) {
  // x1 is not a number, so the port falls back to 6600, while 7000 below is taken as given. The
  // host goes into sFtpServer1 and the FtpServer lines stay empty.
  EXPECT_EQ(
      TVConfigText("tv.example", "x1"),
      "TransType=\r\nFtpServer1=\r\nFtpServer2=\r\nFtpServer3=\r\nFtpPort=\r\nsFtpServer1=tv.example\r\n"
      "sFtpServer2=\r\nsFtpServer3=\r\nsFtpPort=6600\r\nUserID=\r\nUserPWD=\r\nDnldFile=\r\nUpldPath=\r\n"
      "UpldBackUp=\r\nDialogueId=\r\nRecvFileOverWrite=Y\r\nFixSendFileName=\r\nLogFile=TVFTP.Log\r\n");
  EXPECT_NE(TVConfigText("h", "7000").find("\r\nsFtpPort=7000\r\n"), std::string::npos);
  // An upload fills UpldPath and the partner's id and leaves DnldPath empty; the download further
  // down does the reverse with the same arguments.
  EXPECT_EQ(STConfigText("S", account, "X401", "/ask/", "/out"),
            "TransType=S\r\nUserID=tvuser\r\nUserPWD=pw\r\nSenderId=S1\r\nReceiverId=R1\r\n"
            "Partner_ReceiverId=TVCBFSTWTPE00001-0003\r\nHubType=HUBGLN\r\nDnldPath=\r\nUpldPath=/out\r\n"
            "UpldBackUp=\r\nSendInfoFile=\r\nRecvInfoFile=\r\n");
  const std::pair<const char*, const char*> partners[] = {
      {"X101", "-0002"}, {"X201", "-0002"}, {"X301", "-0001"}, {"X601", "-0005"}, {"X501", ""}};
  for (const auto& [kind, suffix] : partners)
    EXPECT_EQ(TymCommPartnerId(kind), std::string("TVCBFSTWTPE00001") + suffix) << kind;
  const std::string download = STConfigText("R", account, "X401", "/ask/", "/out");
  // The line breaks in the searched text make it match whole lines, so the partner's id and
  // UpldPath must really be empty.
  EXPECT_NE(download.find("\r\nPartner_ReceiverId=\r\nHubType=HUBGLN\r\nDnldPath=/ask/\r\nUpldPath=\r\n"),
            std::string::npos);
}

TEST_F(TymCommLinkTest, LogFailures) {
  // The message is taken from the line before the failing one: from its bracket if it has one, and
  // up to the " : ". So "2026/12/13 [X101.xml not taken] : code 55" gives "[X101.xml not taken]",
  // and SEND or RECEIVE in the failing line picks the ending. A fail on the first line, with
  // neither word, is still a failure but has an empty message. Letter case counts, so FAIL is not
  // one.
  struct Case {
    const char* log;
    bool ok;
    const char* message;
  } const cases[] = {
      {"start\r\n2026/12/13 [X101.xml not taken] : code 55\r\nSEND X101.xml fail\r\n\r\n", false,
       "[X101.xml not taken](傳送失敗)"},
      {"login ok : yes\r\nRECEIVE failed\r\n", false, "login ok(接收失敗)"},
      {"all fine\r\nSEND done\r\n", true, ""},
      {"first line fail\r\nthen ok\r\n", false, ""},
      {"FAIL in capitals\r\n", true, ""},
  };
  for (const Case& c : cases) {
    WriteFile("TVFTP.Log", c.log);
    EXPECT_EQ(CheckTVFTPLog(Folder() + "TVFTP.Log", message), c.ok) << c.log;
    // message is shared by all the cases, so the good log after two failures also shows that old
    // text is cleared.
    EXPECT_EQ(message, Utf8ToBig5(c.message)) << c.log;
  }
  // No log means no failure, as the client may not have written one yet.
  EXPECT_TRUE(CheckTVFTPLog(Folder() + "none.Log", message));
}

// The client runs in its folder with its two settings files; the password
// file is its owner's alone and gone after the run.
TEST_F(TymCommLinkTest, UploadEndsAtTheFlag) {
  // Left over from an earlier run; its failure must not decide this one.
  WriteFile("tv/TVFTP.Log", "old run\r\nSEND x fail\r\n");
  const std::string file = WriteFile("scratch/X101.xml", "<a/>");
  EXPECT_EQ(RunTymComm("S", "X101", file, account, message), 0) << message;
  ASSERT_EQ(client->Requests.size(), 1u);
  EXPECT_EQ(client->Requests[0].Program, Folder() + "tv/TYMCOMM.EXE");
  EXPECT_EQ(client->Requests[0].WorkingFolder, Folder() + "tv/");
  EXPECT_EQ(client->Requests[0].Arguments, (std::vector<std::string>{"/T:TVConfig.SYS", "/S:STConfig.SYS"}));
  // The client is given the file's folder, without a closing slash, and not the file itself. For a
  // download the path does end in one.
  EXPECT_NE(client->Settings.find("UpldPath=" + Folder() + "scratch\r\n"), std::string::npos);
  EXPECT_EQ(client->SettingsPermissions & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  // STConfig.SYS holds the password and must go; TVConfig.SYS has only the server settings and may
  // stay.
  EXPECT_FALSE(fs::exists(FolderPath() / "tv/STConfig.SYS"));
  EXPECT_TRUE(fs::exists(FolderPath() / "tv/TVConfig.SYS"));
}

// An upload's flag does not end a download; the wait runs five minutes on
// the program's clock, or until the user ends it or the log says it failed.
TEST_F(TymCommLinkTest, DownloadWaitEnds) {
  EXPECT_EQ(RunTymComm("R", "", Folder() + "ask", account, message), 5);
  EXPECT_EQ(message, Utf8ToBig5("連線逾時，請參考 TVFTP.LOG 以確定是否完成工作"));
  EXPECT_NE(client->Settings.find("DnldPath=" + Folder() + "ask/\r\n"), std::string::npos);
  // Five minutes in steps of 100 ms are 3000 waits, with one more allowed at the edge. This has to
  // be checked before the next run, which goes on using the same clock.
  EXPECT_GE(clock->Waits, 3000);
  EXPECT_LE(clock->Waits, 3001);

  client->Flag.clear();
  client->Log = "[RECEIVE refused]\r\nRECEIVE fail\r\n";
  EXPECT_EQ(RunTymComm("R", "", Folder() + "ask", account, message), 10);
  EXPECT_EQ(message, Utf8ToBig5("[RECEIVE refused](接收失敗)"));

  // The run before this one wrote a failure log. Getting 8 and not 10 shows that the old log no
  // longer counts.
  client->Log.clear();
  hooks.Install(&VanLinkHooks::WaitClosed, [](double) { return true; });
  EXPECT_EQ(RunTymComm("R", "", Folder() + "ask", account, message), 8);
  // WaitClosed still says the user has closed the window, yet the result is 0: a transfer that has
  // finished counts before the wish to stop.
  client->Flag = "MDCRCV.FLG";
  EXPECT_EQ(RunTymComm("R", "", Folder() + "ask", account, message), 0);
  EXPECT_FALSE(fs::exists(FolderPath() / "tv/STConfig.SYS"));
}

// A clock on which the download's flag comes after three seconds; it notes
// what the wait window showed just before.
class FlagAfterThreeSeconds : public ManualClock {
 public:
  // flag is the full path of the file to leave. stop is kept by reference and must live as long as
  // this clock is in use.
  FlagAfterThreeSeconds(std::string flag, TransferStop& stop)
      : ManualClock(kTestNow), flag_(std::move(flag)), stop_(stop) {}
  void Wait(std::chrono::milliseconds duration) override {
    // Thirty waits of 100 ms have passed at this point, which is three seconds. The window's text
    // is taken before the flag appears, so it is still the countdown.
    if (Waits == 30) {
      std::string title;
      stop_.TakeDoing(Doing, title);
      WriteFileAtomically(flag_, "");
    }
    // The base class moves the time and the count on; without this call Waits would never reach 30
    // and the loop would not end by the clock.
    ManualClock::Wait(duration);
  }
  std::string Doing;

 private:
  std::string flag_;
  TransferStop& stop_;
};

// The wait window names the login, then counts the five minutes down beside
// the clock.
TEST_F(TymCommLinkTest, TheWaitWindowShowsTheLoginAndTheTimeLeft) {
  TransferStop stop;
  client->Stop = &stop;
  // The client leaves no flag itself, so the run can only end through the one from the clock.
  client->Flag.clear();
  const auto waiting = std::make_shared<FlagAfterThreeSeconds>(Folder() + "tv/MDCRCV.FLG", stop);
  InstallClock(waiting);
  EXPECT_EQ(RunTymComm("R", "", Folder() + "ask", account, message, &stop), 0) << message;
  EXPECT_EQ(Big5ToUtf8(client->Title), "...使用 [tvuser] 連線至關貿...");
  EXPECT_EQ(Big5ToUtf8(client->Doing), "使用 [tvuser] 帳號");
  // Three seconds after 12:00:00, five minutes less three seconds are left, hence 00:04:57.
  EXPECT_EQ(waiting->Doing, "2026/12/13 12:00:03 (00:04:57)");
  // Puts the fixture's clock back before stop goes out of scope, since the installed one refers to
  // it.
  InstallClock(clock);
}

TEST_F(TymCommLinkTest, MissingClientAccountOrStart) {
  client->Starts = false;
  // a.xml was never written; the start is tried all the same, so the failed start is what gets
  // reported.
  EXPECT_EQ(RunTymComm("S", "X101", Folder() + "a.xml", account, message), 10);
  EXPECT_EQ(message.rfind(Utf8ToBig5("WinExec 執行 TymComm 失敗 !"), 0), 0u);
  EXPECT_FALSE(fs::exists(FolderPath() / "tv/STConfig.SYS"));
  EXPECT_EQ(RunTymComm("S", "X101", Folder() + "a.xml", {}, message), 10);
  EXPECT_EQ(message, Utf8ToBig5("沒有設定帳號/密碼 !"));
  // All three files of the client must be there.
  for (const char* name : {"tv/GZip.EXE", "tv/TYMCOMM.EXE"}) {
    fs::remove(FolderPath() / name);
    EXPECT_EQ(RunTymComm("S", "X101", Folder() + "a.xml", account, message), 10);
    EXPECT_EQ(message, Utf8ToBig5("找不到 TymComm.EXE, tsdolsdc.dll, GZip.EXE !"));
  }
  // Only the first call got as far as the launcher; a missing account or client file ends the run
  // before that.
  EXPECT_EQ(client->Requests.size(), 1u);
}

// Without TymCommPath the client lives in the user's transport folder; a
// client that is missing is fetched there without asking, and the run then
// goes ahead with it.
TEST_F(TymCommLinkTest, AMissingClientIsFetchedIntoItsFolderFirst) {
  WriteFile("VYR.INI", "[System]\r\n");
  EXPECT_EQ(TymCommClientFolder(), AddPathBackslash(UserDataFolder()) + "VanClient/");
  WriteFile("VYR.INI", "[System]\r\nTymCommPath=" + Folder() + "tv\r\n");
  // GZip.EXE stays, so a client with only some of its files counts as missing too.
  for (const char* name : {"tv/TYMCOMM.EXE", "tv/tsdolsdc.dll"}) fs::remove(FolderPath() / name);
  InstallTymCommLink();
  // The run goes through the link's hook, because that is where the fetch happens; RunTymComm
  // alone just reports the missing files.
  hooks.Install(&VanLinkHooks::TradeVanLink, HooksOf<VanLinkHooks>().Installed().TradeVanLink);
  std::vector<std::string> downloads;
  hooks.Install(&VanLinkHooks::DownloadTransportTools, [&](const std::string& folder) {
    downloads.push_back(folder);
    // The names are written in another letter case than the one looked for. They must still be
    // found, and the launcher must get the name as it is on disk, tymcomm.exe.
    for (const char* name : {"tv/tymcomm.exe", "tv/TSDOLSDC.DLL"}) WriteFile(name, "");
  });
  EXPECT_EQ(HooksOf<VanLinkHooks>().Installed().TradeVanLink("S", "X101", Folder() + "a.xml", account), 0);
  EXPECT_EQ(downloads, std::vector<std::string>{Folder() + "tv/"});
  ASSERT_EQ(client->Requests.size(), 1u);
  EXPECT_EQ(client->Requests[0].Program, Folder() + "tv/tymcomm.exe");
}

}  // namespace
}  // namespace vyr::test
