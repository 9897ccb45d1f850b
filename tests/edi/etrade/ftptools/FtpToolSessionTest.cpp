/*
 * Drives the FTP tool from end to end: a session against a local FTP server, the site and history
 * lists over a real database, and the texts shown for listings and transfer rates. The fixtures
 * build on each other: the first prepares folders and tables, the second starts a server on the
 * prepared site folder and stores the login password. The session tests compare three views of one
 * action, namely the tool's own entry list, the files on disk and the EmailLog rows. The last two
 * tests need no fixture, as they check pure text building.
 */
#include "edi/etrade/ftptools/FtpToolSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/Global.h"
#include "common/system/FtpSitePasswords.h"
#include "edi/etrade/ftptools/FtpSiteBook.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/FtpTestServer.h"

namespace vyr::test {
using namespace literals;

namespace {

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty text, so a
// missing file shows up as a failed comparison.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FtpToolTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder() + "cfg/";
    // The site tree has to exist before the derived fixture starts its server on it.
    for (const char* folder : {"cfg", "local", "site/reply/2026"})
      std::filesystem::create_directories(FolderPath() / folder);
    for (const char* table : {"EMailFTP", "EmailLog"}) db->CreateTable(*TableCatalogue().Find(table));
  }

  void AddSite(const std::string& vanId, const std::string& code, const std::string& address) {
    Table sites("EMailFTP");
    sites.Open();
    sites.Append();
    sites.FieldByName("VANID").SetAsString(vanId);
    sites.FieldByName("Code").SetAsString(code);
    sites.FieldByName("Type").SetAsString("F");
    sites.FieldByName("Address").SetAsString(address);
    sites.Post();
  }

  // Returns the logged addresses oldest first, so a test can compare the order of transfers as
  // well as their number.
  std::vector<std::string> LogAddresses() {
    Query rows;
    rows.SetSQL("Select `Address` From `EmailLog` Order By `SendDateTime`");
    rows.Open();
    std::vector<std::string> addresses;
    for (; !rows.Eof(); rows.Next()) addresses.push_back(rows.FieldByName("Address").AsString());
    return addresses;
  }
};

class FtpToolServerTest : public FtpToolTest {
 protected:
  void SetUp() override {
    FtpToolTest::SetUp();
    server_ = std::make_unique<FtpTestServer>((FolderPath() / "site").string());
    // The skip also returns from SetUp, so no password is written, and googletest then leaves out
    // the test body.
    if (!server_->Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
    // The entry built by Site() carries no password; it is stored under the same code, SITE, for
    // the session to find.
    ASSERT_TRUE(WriteFtpSitePassword("SITE", FtpTestServer::kPassword));
  }

  // The server's port travels as "Port: n" in the last text of the entry, the way a user would
  // note it for a site.
  FtpBookEntry Site(const std::string& address) const {
    return {"SITE", address, FtpTestServer::kUser, "Port: " + std::to_string(server_->Port())};
  }

  std::unique_ptr<FtpTestServer> server_;
};

// The tool opens the site's start folder of two levels, moves between
// folders, and logs exactly the transfers that took place.
TEST_F(FtpToolServerTest, BrowsesUploadsAndDownloadsWithTheirHistory) {
  FtpToolSession tool(Site("127.0.0.1/reply/2026"), true, 5000);
  std::vector<std::string> trace;
  // Installed before Connect so the login exchange is recorded too; the loop at the end searches
  // these lines for the password.
  tool.Session().Trace = [&](const std::string& line) { trace.push_back(line); };
  ASSERT_TRUE(tool.Connect()) << tool.Error();
  EXPECT_EQ(tool.Folder(), "/reply/2026");
  EXPECT_TRUE(tool.Entries().empty());

  const std::string local = WriteFile("local/X101.DBD", "declaration");
  ASSERT_TRUE(tool.Upload(local)) << tool.Error();
  EXPECT_EQ(FileText(FolderPath() / "site/reply/2026/X101.DBD"), "declaration");
  // No listing is asked for here: the upload itself has to refresh the entries.
  ASSERT_EQ(tool.Entries().size(), 1u);
  EXPECT_EQ(tool.Entries()[0].Name, "X101.DBD");
  // The local file does not exist. The failed upload must not add a row to the history checked at
  // the end.
  EXPECT_FALSE(tool.Upload(Folder() + "local/none.DBD"));

  // Downloading onto a file answered No fetches nothing; Yes replaces it.
  const std::string target = WriteFile("local/fetched.DBD", "kept");
  // The answer has to be queued before the call that asks the question.
  ui->Answer(mrNo);
  EXPECT_FALSE(tool.Download("X101.DBD", target));
  EXPECT_EQ(FileText(target), "kept");
  ui->Answer(mrYes);
  ASSERT_TRUE(tool.Download("X101.DBD", target)) << tool.Error();
  EXPECT_EQ(FileText(target), "declaration");
  EXPECT_FALSE(tool.Download("none.DBD", Folder() + "local/none.DBD"));

  ASSERT_TRUE(tool.ChangeDirAndList(".."));
  EXPECT_EQ(tool.Folder(), "/reply");
  EXPECT_FALSE(tool.ChangeDirAndList("missing"));
  // A failed change of folder leaves the session where it was.
  EXPECT_EQ(tool.Folder(), "/reply");
  ASSERT_TRUE(tool.MakeFolder("2027"));
  EXPECT_TRUE(std::filesystem::is_directory(FolderPath() / "site/reply/2027"));
  ASSERT_EQ(tool.Entries().size(), 2u);
  // The order of 2026 and 2027 in the listing is not assumed. The entry is copied, so it does not
  // hang on the list while Delete is called twice.
  const FtpListEntry made = tool.Entries()[0].Name == "2027" ? tool.Entries()[0] : tool.Entries()[1];
  ui->Answer(mrNo);
  EXPECT_FALSE(tool.Delete(made));
  ui->Answer(mrYes);
  EXPECT_TRUE(tool.Delete(made));
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "site/reply/2027"));
  ASSERT_TRUE(tool.ChangeDirAndList("/"));
  EXPECT_EQ(tool.Folder(), "/");

  // Two rows remain from two upload and three download attempts: the missing files and the
  // download answered No leave none.
  EXPECT_EQ(LogAddresses(),
            (std::vector<std::string>{"上載至 127.0.0.1/reply/2026"_b5, "下載自 127.0.0.1/reply/2026"_b5}));
  for (const std::string& line : trace)
    EXPECT_EQ(line.find(FtpTestServer::kPassword), std::string::npos) << line;
}

TEST_F(FtpToolServerTest, AHostAloneOpensTheFirstFolder) {
  FtpToolSession tool(Site("127.0.0.1"), false, 5000);
  EXPECT_FALSE(tool.Upload(WriteFile("local/a.TXT", "a"))) << "not connected yet";
  ASSERT_TRUE(tool.Connect()) << tool.Error();
  EXPECT_EQ(tool.Folder(), "/");
  // The served root holds nothing but the folder "reply".
  ASSERT_EQ(tool.Entries().size(), 1u);
  EXPECT_EQ(tool.Entries()[0].Kind, FtpEntryKind::Folder);
  // Connecting and listing are not transfers, and neither is the refused upload.
  EXPECT_TRUE(LogAddresses().empty());
  // A stop pressed after a command has ended holds up no later command.
  tool.Session().Abort();
  EXPECT_TRUE(tool.ChangeDirAndList(".")) << tool.Error();
}

// A user of one company sees his company's sites and history; the top
// administrator sees all.
TEST_F(FtpToolTest, SitesAndHistoryOfTheUsersCompany) {
  Global.EMailFTPHasVanId = Global.EmailLogHasVanId = true;
  Global.VANID = "1111111111";
  AddSite("1111111111", "OWN", "ftp.own.tw/in");
  AddSite("2222222222", "OTHER", "ftp.other.tw");
  AddSite("1111111111", "BLANK", " ");
  // Both rows name the site OWN, so the company is all that tells them apart.
  for (const char* company : {"1111111111", "2222222222"})
    ASSERT_TRUE(AppendFtpLogRow("", FtpLogEntry{company, "OWN", true, "h", "", "u", "/a", kTestNow}));

  // BLANK is missing from both lists because its address is blank. The administrator gets OTHER
  // before OWN although OWN was added first.
  const struct {
    bool Supervisor;
    std::vector<std::string> Sites;
    int LogRows;
  } cases[] = {{false, {"OWN"}, 1}, {true, {"OTHER", "OWN"}, 2}};
  for (const auto& c : cases) {
    Global.Supervisor = c.Supervisor;
    std::vector<std::string> codes;
    for (const auto& site : ReadFtpSites()) codes.push_back(site.Code);
    EXPECT_EQ(codes, c.Sites) << c.Supervisor;
    Table log;
    OpenFtpLogTable(log, "F");
    EXPECT_EQ(log.RecordCount(), c.LogRows) << c.Supervisor;
  }
  const FtpBookEntry own{"OWN", "ftp.own.tw/in", "", ""};
  // The code is padded to eight characters and followed by a blank, so the address starts at the
  // tenth character. A code of eight characters, as below, leaves just the one blank.
  EXPECT_EQ(FtpSiteListText(own), "OWN      ftp.own.tw/in");
  EXPECT_EQ(FtpSiteCodeOfListText(FtpSiteListText(own)), "OWN");
  EXPECT_EQ(FtpSiteCodeOfListText("ABCDEFGH ftp.tw"), "ABCDEFGH");
}

TEST(FtpEntryTextsTest, ListingRowsAsShown) {
  // The size is right-aligned to eleven characters with thousands separators. The flag after the
  // time decides whether hours and minutes are shown, and the two names come out in reverse order,
  // "staff" before "broker".
  FtpListEntry file{
      "X101.DBD", 1234567, FtpEntryKind::File, EncodeDate(2026, 12, 13) + EncodeTime(9, 5, 0, 0), true,
      "broker",   "staff", "-rw-r--r--"};
  EXPECT_EQ(FtpEntryTexts(file),
            (std::vector<std::string>{"X101.DBD", "  1,234,567", " 檔案"_b5, "2026/12/13 09:05", "staff",
                                      "broker", "-rw-r--r--"}));
  FtpListEntry folder{"", 0, FtpEntryKind::Folder, EncodeDate(2025, 1, 2), false, "", "", ""};
  const auto texts = FtpEntryTexts(folder);
  EXPECT_EQ(texts[0], "<空白>"_b5);
  EXPECT_EQ(texts[1], "          0");
  EXPECT_EQ(texts[2], " 資料夾"_b5);
  EXPECT_EQ(texts[3], "2025/01/02");
}

TEST(FtpRateStatusTest, RateAndTimeLeft) {
  double rate = 0;
  EXPECT_EQ(FtpRateStatus(0, 10240, 0, rate), "速率 0.00 KB/s; "_b5);
  // 5120 bytes in 2 seconds are 2.50 KB/s; the 3686400 bytes left are 3600 KB, which take 1440
  // seconds, or 24 minutes. The rate is also kept in the caller's variable, which the next call
  // relies on.
  EXPECT_EQ(FtpRateStatus(5120, 3686400 + 5120, 2, rate), "速率 2.50 KB/s; 時間  0:24: 0"_b5);
  // No time passed: the last rate stays.
  EXPECT_EQ(FtpRateStatus(6144, 6144, 0, rate), "速率 2.50 KB/s; 時間  0: 0: 0"_b5);
}

}  // namespace
}  // namespace vyr::test
