/*
 * Drives FtpSession against a real FTP server on the loopback address, with one folder as the
 * server's site and another as the user's disk. Results are checked on both sides: what the
 * session reports, and which files exist afterwards. The tests cover a full round of commands in
 * one session, failures at login, greeting and transfer, and a stop that stays in force until it
 * is cleared.
 */
#include "platform/net/FtpSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/FtpTestServer.h"
#include "support/LoopbackServers.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Reads in binary mode so that line ends stay as they were transferred. A file that is missing
// gives an empty string, so comparing with non-empty text also proves that the file exists.
std::string ReadSiteFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FtpSessionTest : public test::ProgramTest {
 protected:
  // The site folder is made before the server starts, since the server is given its path. If the
  // server cannot run, the skip set here keeps the test body from running at all.
  void SetUp() override {
    ProgramTest::SetUp();
    std::filesystem::create_directories(FolderPath() / "site");
    std::filesystem::create_directories(FolderPath() / "local");
    server_ = std::make_unique<test::FtpTestServer>((FolderPath() / "site").string());
    if (!server_->Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  }

  // Returns a fresh copy, so a test can change the password, port or time-out without touching
  // other sessions.
  FtpSite Site() const {
    FtpSite site;
    site.Host = "127.0.0.1";
    site.Port = server_->Port();
    site.User = test::FtpTestServer::kUser;
    site.Password = test::FtpTestServer::kPassword;
    site.TimeoutMs = 5000;
    return site;
  }

  std::unique_ptr<test::FtpTestServer> server_;
};

TEST_F(FtpSessionTest, FoldersFilesAndListingThroughOneSession) {
  FtpSession session(Site());
  std::vector<std::string> trace;
  // Set before Connect so that the login commands are traced too; the password check at the end
  // needs them.
  session.Trace = [&](const std::string& line) { trace.push_back(line); };
  ASSERT_TRUE(session.Connect()) << session.Error();
  ASSERT_TRUE(session.MakeFolder("reply")) << session.Error();
  ASSERT_TRUE(session.MakeFolder("reply/2026")) << session.Error();
  const std::string local = WriteFile("local/X101.DBD", "declaration bytes");
  ASSERT_TRUE(session.Upload(local, "reply/2026/X101.DBD")) << session.Error();
  EXPECT_EQ(ReadSiteFile(FolderPath() / "site/reply/2026/X101.DBD"), "declaration bytes");

  std::vector<FtpListEntry> entries;
  // The time passed in decides the year of listing lines that carry none.
  ASSERT_TRUE(session.List("reply/2026", test::kTestNow, entries)) << session.Error();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Name, "X101.DBD");
  EXPECT_EQ(entries[0].Size, 17);
  // An empty path lists the folder the login starts in. The single entry also shows that List
  // replaces the vector's content instead of adding to it.
  ASSERT_TRUE(session.List("", test::kTestNow, entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Kind, FtpEntryKind::Folder);
  EXPECT_EQ(session.Size("reply/2026/X101.DBD"), 17);
  // A missing file gives -1, which keeps it apart from an empty file of size 0.
  EXPECT_EQ(session.Size("reply/2026/none.DBD"), -1);

  // A download never replaces a local file unasked.
  const std::string target = WriteFile("local/fetched.DBD", "kept");
  // The last argument permits overwriting. Without it the text "exists" is the signal a caller can
  // test for before asking the user and calling again with true.
  EXPECT_FALSE(session.Download("reply/2026/X101.DBD", target, false));
  EXPECT_EQ(session.Error(), "exists");
  EXPECT_EQ(ReadSiteFile(FolderPath() / "local/fetched.DBD"), "kept");
  ASSERT_TRUE(session.Download("reply/2026/X101.DBD", target, true)) << session.Error();
  EXPECT_EQ(ReadSiteFile(FolderPath() / "local/fetched.DBD"), "declaration bytes");
  // A failed download leaves neither the file nor its temporary.
  EXPECT_FALSE(session.Download("reply/2026/none.DBD", Folder() + "local/none.DBD", false));
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "local/none.DBD"));
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "local/none.DBD.download"));

  EXPECT_FALSE(session.RemoveFolder("reply/2026")) << "a folder with a file is not removed";
  ASSERT_TRUE(session.Delete("reply/2026/X101.DBD")) << session.Error();
  ASSERT_TRUE(session.RemoveFolder("reply/2026")) << session.Error();
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "site/reply/2026"));

  // The password must not appear in any traced line, but an empty trace would pass that check as
  // well. Requiring the masked PASS line proves that the login was really traced.
  bool maskedLogin = false;
  for (const std::string& line : trace) {
    EXPECT_EQ(line.find(test::FtpTestServer::kPassword), std::string::npos) << line;
    maskedLogin = maskedLogin || line == "PASS ****";
  }
  EXPECT_TRUE(maskedLogin);
}

TEST_F(FtpSessionTest, FailuresNameTheirCause) {
  FtpSite wrongPassword = Site();
  wrongPassword.Password = "wrong";
  FtpSession refused(wrongPassword);
  EXPECT_FALSE(refused.Connect());
  EXPECT_FALSE(refused.Error().empty());

  // A server that accepts the connection but never greets ends by the time-out.
  const auto silent = test::StartLineServer("");
  FtpSite silentSite = Site();
  silentSite.Port = silent->Port();
  // Shorter than the usual five seconds, because this test has to wait the time-out through.
  silentSite.TimeoutMs = 1000;
  FtpSession waiting(silentSite);
  EXPECT_FALSE(waiting.Connect());
  EXPECT_FALSE(waiting.Error().empty());

  FtpSession aborted(Site());
  // The first progress report stops the transfer from inside the callback. No Connect comes before
  // this upload: it gets as far as reporting progress by itself. The one-megabyte file gives the
  // stop something to interrupt.
  aborted.Progress = [&](std::int64_t, std::int64_t) { aborted.Abort(); };
  const std::string local = WriteFile("local/big.DBD", std::string(1 << 20, 'x'));
  EXPECT_FALSE(aborted.Upload(local, "big.DBD"));
  EXPECT_EQ(aborted.Error(), "aborted");
}

// A stop pressed between two commands stops the next one, and the session
// works again once the stop is cleared for the user's next command.
TEST_F(FtpSessionTest, AStopBetweenCommandsStopsTheNextOne) {
  FtpSession session(Site());
  ASSERT_TRUE(session.Connect()) << session.Error();
  const std::string local = WriteFile("local/X101.DBD", "declaration bytes");
  session.Abort();
  EXPECT_FALSE(session.Upload(local, "X101.DBD"));
  EXPECT_EQ(session.Error(), "aborted");
  // The stop takes effect before anything reaches the server, so not even an empty file is left
  // there.
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "site/X101.DBD"));
  session.ClearAbort();
  EXPECT_TRUE(session.Upload(local, "X101.DBD")) << session.Error();
  EXPECT_EQ(ReadSiteFile(FolderPath() / "site/X101.DBD"), "declaration bytes");
}

}  // namespace
}  // namespace vyr
