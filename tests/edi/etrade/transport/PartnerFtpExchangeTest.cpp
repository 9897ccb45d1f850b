/*
 * Tests sending an order to a partner over FTP and fetching the partner's replies, judged by the
 * files left on both sides and by the outcome code. The fixture's server serves the test's own ftp
 * folder, so a reply is offered by writing a file there and an upload is seen by listing it.
 * ReadPartnerFtpLogin takes the login from VYR.INI and the secret settings, so a test changes
 * those before it asks for a login. The last test goes through the installed hooks instead, to see
 * what the wait window is told.
 */
#include "edi/etrade/transport/PartnerFtpExchange.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/system/SecretSettings.h"
#include "edi/etrade/transport/TransferWait.h"
#include "edi/etrade/transport/VanTransfer.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/FtpTestServer.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

// Lists files and subfolders alike, sorted because a directory is read in no fixed order. The
// error code keeps a missing folder from throwing on opening; it gives an empty list, just as an
// empty folder does.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PartnerReplyNameTest, OnlyPlainNamesAreFetched) {
  // Leading dots alone do no harm: ..a.xml is an ordinary file name and not a step to the parent
  // folder.
  for (const char* name : {"a.xml", "Reply 01.PDF", "..a.xml"})
    EXPECT_TRUE(PartnerReplyNameAllowed(name)) << name;
  // A separator or a dot name would take the local copy out of its folder. A line break is refused
  // because FTP commands end at one, so the rest of the name would be sent as a command of its
  // own, here a DELE.
  for (const char* name : {"../x.xml", "sub/x.xml", "/etc/x.xml", "..", ".", "", "a\r\nDELE b.xml"})
    EXPECT_FALSE(PartnerReplyNameAllowed(name)) << name;
}

// The partners' host as a real FTP server on the loopback address.
class PartnerFtpTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Set before VYR.INI is written into this same folder, so that the settings are read from the
    // test's copy.
    Global.WindowsPath = Folder();
    for (const char* folder : {"ftp", "out"}) fs::create_directories(FolderPath() / folder);
    server = std::make_unique<FtpTestServer>((FolderPath() / "ftp").string());
    // The skip returns from SetUp at once and the test body does not run, so nothing below it may
    // be needed for cleaning up.
    if (!server->Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    // Has to follow the server's start, because the INI text contains its port.
    Settings("");
    WriteSecretSetting("SVTFTPPassword", FtpTestServer::kPassword);
  }
  // Writes the whole INI again, so settings from an earlier call are gone. The extra text lands
  // inside [System] and has to be complete lines ending in CRLF.
  void Settings(const std::string& more) {
    WriteFile("VYR.INI", "[System]\r\nMorvekFTPIP=127.0.0.1:" + std::to_string(server->Port()) +
                             "\r\nMorvekFTPPassive=Yes\r\nSVTFTPUser=" + FtpTestServer::kUser + "\r\n" +
                             more);
  }
  std::unique_ptr<FtpTestServer> server;
  // The first field, cust01, is the server folder that replies are fetched from; the login itself
  // uses SVTFTPUser and the secret password.
  VanAccountLine account{"cust01", "pw", "", "", "partner.example", "", ""};
};

// The order reaches the server under its own name only, in either mode;
// the local file moves into Backup/.
TEST_F(PartnerFtpTest, UploadRenamesIntoPlace) {
  for (const char* mode : {"", "XSeaFTPActiveMode=Yes\r\n"}) {
    Settings(mode);
    const std::string file = WriteFile("out/SVT0001.xml", "<Order/>");
    const PartnerFtpOutcome outcome = UploadPartnerFile(ReadPartnerFtpLogin("SVT"), file);
    EXPECT_EQ(outcome.Code, 0) << outcome.Message;
    // The whole listing is compared, so a name used only during the transfer would be noticed if
    // it were left behind.
    EXPECT_EQ(FolderNames(FolderPath() / "ftp"), (std::vector<std::string>{"SVT0001.xml"}));
    std::string sent;
    EXPECT_TRUE(ReadWholeFile(Folder() + "ftp/SVT0001.xml", sent));
    EXPECT_EQ(sent, "<Order/>");
    EXPECT_TRUE(fs::exists(FolderPath() / "out/Backup/SVT0001.xml"));
    // Clears the server for the second mode, which must then deliver the file itself. The copy in
    // Backup/ stays, so the second move meets a name that is already taken.
    fs::remove(FolderPath() / "ftp/SVT0001.xml");
  }
}

TEST_F(PartnerFtpTest, RefusedLoginAndMissingFileKeepTheFile) {
  WriteSecretSetting("SVTFTPPassword", "wrong");
  const std::string file = WriteFile("out/SVT0002.xml", "<Order/>");
  const PartnerFtpOutcome refused = UploadPartnerFile(ReadPartnerFtpLogin("SVT"), file);
  EXPECT_EQ(refused.Code, 4);
  // rfind with position 0 is a test for a prefix; the text after it may vary.
  EXPECT_EQ(refused.Message.rfind(Utf8ToBig5("登入 FTP 時發生錯誤 !"), 0), 0u);
  EXPECT_TRUE(fs::exists(file));
  // The wrong password is still stored, yet the code is 6 and not 4: the local file is looked for
  // before the login is tried.
  EXPECT_EQ(UploadPartnerFile(ReadPartnerFtpLogin("SVT"), Folder() + "none.xml").Code, 6);
  EXPECT_TRUE(FolderNames(FolderPath() / "ftp").empty());
}

// XML replies come before PDF ones; each is deleted on the server once
// fetched, other files stay.
TEST_F(PartnerFtpTest, DownloadFetchesXmlThenPdf) {
  fs::create_directories(FolderPath() / "ftp/cust01/sub");
  WriteFile("ftp/cust01/b.PDF", "%PDF");
  WriteFile("ftp/cust01/a.xml", "<Reply/>");
  WriteFile("ftp/cust01/note.txt", "keep");
  fs::create_directories(FolderPath() / "ask");
  const PartnerFtpOutcome outcome =
      DownloadPartnerReplies(ReadPartnerFtpLogin("SVT"), account, Folder() + "ask");
  EXPECT_EQ(outcome.Code, 0) << outcome.Message;
  // Received keeps the order of fetching, and the extension is matched whatever its letter case.
  // The folder sub neither counts as a reply nor stops the run.
  EXPECT_EQ(outcome.Received, (std::vector<std::string>{"a.xml", "b.PDF"}));
  EXPECT_EQ(FolderNames(FolderPath() / "ask"), (std::vector<std::string>{"a.xml", "b.PDF"}));
  EXPECT_EQ(FolderNames(FolderPath() / "ftp/cust01"), (std::vector<std::string>{"note.txt", "sub"}));
}

TEST_F(PartnerFtpTest, DownloadWithoutFolderAccountOrLocalCopy) {
  // There is no cust01 folder on the server yet, which means no replies and not a failure.
  const PartnerFtpOutcome none =
      DownloadPartnerReplies(ReadPartnerFtpLogin("SVT"), account, Folder() + "ask");
  EXPECT_EQ(none.Code, 0);
  EXPECT_TRUE(none.Received.empty());

  const PartnerFtpOutcome noAccount =
      DownloadPartnerReplies(ReadPartnerFtpLogin("SVT"), {}, Folder() + "ask");
  EXPECT_EQ(noAccount.Code, 2);
  EXPECT_FALSE(noAccount.Message.empty());

  // A reply that cannot be stored locally stays on the server.
  fs::create_directories(FolderPath() / "ftp/cust01");
  WriteFile("ftp/cust01/a.xml", "<Reply/>");
  const PartnerFtpOutcome failed =
      DownloadPartnerReplies(ReadPartnerFtpLogin("SVT"), account, Folder() + "missing/ask");
  EXPECT_EQ(failed.Code, 4);
  // The delete on the server may only follow a stored local copy; in the other order this reply
  // would be lost.
  EXPECT_TRUE(fs::exists(FolderPath() / "ftp/cust01/a.xml"));
}

// The wait window names the partner and the direction, and the transfer
// ends saying it is done.
TEST_F(PartnerFtpTest, TheWaitWindowNamesThePartnerAndTheEnd) {
  ScopedHooks hooks;
  InstallPartnerFtpLink();
  // Installed() is read after InstallPartnerFtpLink, so the hooks handed over here are the link's
  // own.
  hooks.Install(&VanLinkHooks::PartnerFtp, HooksOf<VanLinkHooks>().Installed().PartnerFtp);
  hooks.Install(&ReplyReceiveHooks::Receive, HooksOf<ReplyReceiveHooks>().Installed().Receive);
  std::string caption, title, doing;
  // Stands in for the wait window: it runs the work directly on this thread and afterwards takes
  // the last text shown. doing is emptied first, so that the download cannot pass with the
  // upload's text.
  hooks.Install(&TransferWaitHooks::RunWhileWaiting,
                [&](const TransferWaitRequest& request, const std::function<int(TransferStop&)>& work) {
                  caption = Big5ToUtf8(request.Caption);
                  title = Big5ToUtf8(request.Title);
                  TransferStop stop;
                  const int code = work(stop);
                  std::string shownTitle;
                  doing.clear();
                  if (stop.TakeDoing(doing, shownTitle)) doing = Big5ToUtf8(doing);
                  return code;
                });
  const auto partner = HooksOf<VanLinkHooks>().Installed().PartnerFtp;
  const std::string file = WriteFile("out/SVT0003.xml", "<Order/>");
  // 6 uploads and 7 downloads. The fourth argument is the file to send in the first case and the
  // folder that receives the replies in the second.
  EXPECT_EQ(partner(6, {}, {}, file, account), 0);
  EXPECT_EQ(caption, "上載Sovett裝貨單");
  EXPECT_EQ(title, "SVT0003.xml");
  EXPECT_EQ(doing, "上載完成");
  fs::create_directories(FolderPath() / "ftp/cust01");
  fs::create_directories(FolderPath() / "ask");
  WriteFile("ftp/cust01/a.xml", "<Reply/>");
  EXPECT_EQ(partner(7, {}, {}, Folder() + "ask", account), 0);
  EXPECT_EQ(caption, "下載Sovett裝貨單回訊");
  EXPECT_EQ(title, "下載Sovett裝貨單回覆訊息");
  EXPECT_EQ(doing, "下載完成");
  EXPECT_TRUE(fs::exists(FolderPath() / "ask/a.xml"));
}

}  // namespace
}  // namespace vyr::test
