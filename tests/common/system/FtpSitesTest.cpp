/*
 * Checks how an FTP site is read from an address book entry, with its host, folder, login and
 * port, and how a transfer is logged. The parsing tests are plain tables of cases; the log tests
 * write to the main database and read the rows back.
 */
#include "common/system/FtpSites.h"

#include <gtest/gtest.h>

#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// "Port:" is found in any case and anywhere in the note, and its digits end at the first other
// character. No number, 0 or a value above 65535 falls back to 21.
TEST(FtpSitesTest, PortFromTheNote) {
  const struct {
    const char* Note;
    int Port;
  } cases[] = {
      {"", 21},        {"Port: 2121", 2121}, {"port:990 TLS", 990},    {"Port: ab", 21},
      {"Port: 0", 21}, {"Port: 70000", 21},  {"主機 Port:2100", 2100}, {"Port: 1234567", 21},
  };
  for (const auto& c : cases) EXPECT_EQ(FtpPortOfNote(c.Note), c.Port) << c.Note;
}

TEST(FtpSitesTest, HostFolderAndLoginFromTheBook) {
  const struct {
    const char* Address;
    const char* User;
    const char* Host;
    const char* Folder;
    const char* Login;
  } cases[] = {
      {"ftp.example.tw", "", "ftp.example.tw", "", "anonymous"},
      {" 127.0.0.1/reply/2026/ ", "broker", "127.0.0.1", "reply/2026", "broker"},
      {"host\\in\\out", " agent ", "host", "in/out", "agent"},
  };
  // The address is trimmed and split at its first slash or backslash; the folder gets forward
  // slashes and loses its last one. An empty user becomes "anonymous".
  for (const auto& c : cases) {
    std::string folder;
    const FtpSite site = FtpSiteOf({"SITE", c.Address, c.User, "Port: 2121"}, "pw", folder);
    EXPECT_EQ(site.Host, c.Host) << c.Address;
    EXPECT_EQ(folder, c.Folder) << c.Address;
    EXPECT_EQ(site.User, c.Login) << c.Address;
    EXPECT_EQ(site.Port, 2121);
    EXPECT_EQ(site.Password, "pw");
  }
}

class FtpLogRowTest : public test::MainDatabaseTest {};

TEST_F(FtpLogRowTest, EachTransferLeavesOneRowNamingItsDirection) {
  db->CreateTable(*TableCatalogue().Find("EmailLog"));
  FtpLogEntry upload{"1234567890", "SITE",           true,          "127.0.0.1", "reply/2026",
                     "broker",     "/data/X101.DBD", test::kTestNow};
  ASSERT_TRUE(AppendFtpLogRow("", upload));
  FtpLogEntry download = upload;
  download.Upload = false;
  download.VanId.clear();
  // Without a folder the logged address is the host alone, with no slash after it.
  download.RemoteFolder.clear();
  ASSERT_TRUE(AppendFtpLogRow("", download));

  Query rows;
  // Both rows have the same time, so the address decides the order and puts the download first.
  rows.SetSQL("Select * From `EmailLog` Order By `Address` Desc");
  rows.Open();
  ASSERT_EQ(rows.RecordCount(), 2);
  EXPECT_EQ(rows.FieldByName("Address").AsString(), "下載自 127.0.0.1"_b5);
  EXPECT_EQ(rows.FieldByName("VANID").AsString(), "");
  rows.Next();
  EXPECT_EQ(rows.FieldByName("Address").AsString(), "上載至 127.0.0.1/reply/2026"_b5);
  EXPECT_EQ(rows.FieldByName("VANID").AsString(), "1234567890");
  EXPECT_EQ(rows.FieldByName("Type").AsString(), "F");
  EXPECT_EQ(rows.FieldByName("Sender").AsString(), "broker");
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "/data/X101.DBD");
  EXPECT_NEAR(rows.FieldByName("SendDateTime").AsDateTime(), test::kTestNow, 1e-6);
}

// The fixture's database has no EmailLog until a test creates it, so the call reports failure.
TEST_F(FtpLogRowTest, NoTableNoRow) { EXPECT_FALSE(AppendFtpLogRow("", FtpLogEntry{})); }

}  // namespace
}  // namespace vyr
