/*
 * Runs the editing of FTP sites against a real EMailFTP table and password store kept in the
 * test's own folder. One test adds, renames and deletes sites in sequence, so each step builds on
 * the rows left by the earlier ones. The outcome is read back from several sides: the result and
 * message of a post, the table rows, the password lookup and the raw store file.
 */
#include "edi/etrade/ftptools/FtpSiteEditing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/Global.h"
#include "common/system/FtpSitePasswords.h"
#include "common/system/SecretSettings.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class FtpSiteEditingTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder() + "cfg/";
    std::filesystem::create_directories(FolderPath() / "cfg");
    db->CreateTable(*TableCatalogue().Find("EMailFTP"));
  }
};

// Sites are added, renamed and deleted with their passwords kept only in the
// owner-only store; a user of one company writes his company into new rows.
TEST_F(FtpSiteEditingTest, SitesKeepTheirPasswordsOutOfTheTable) {
  Global.EMailFTPHasVanId = true;
  Global.VANID = "1111111111";
  // The first argument is the code of the site being edited; an empty one adds a new site.
  ASSERT_EQ(PostFtpSite("", {"AGENT", "ftp.agent.tw/in", "broker", "pw1", "Port: 2121"}),
            FtpSitePost::Posted);
  // No address: written after the message.
  ASSERT_EQ(PostFtpSite("", {"SPARE", " ", "", "", ""}), FtpSitePost::Posted);
  EXPECT_EQ(ui->Texts().back(), "需要輸入 FTP 位置 !");
  EXPECT_EQ(PostFtpSite("", {" ", "ftp.none.tw", "", "pw", ""}), FtpSitePost::Dropped);
  EXPECT_EQ(PostFtpSite("", {"AGENT", "ftp.other.tw", "", "pw2", ""}), FtpSitePost::Duplicate);
  EXPECT_EQ(ui->Texts().back(), "主鍵值重複 !");
  // The refused duplicate carried pw2, so a post that ends as Duplicate must leave the stored
  // password alone.
  EXPECT_EQ(ReadFtpSitePassword("AGENT"), "pw1");

  ASSERT_EQ(PostFtpSite("AGENT", {"BROKER", "ftp.agent.tw/in", "broker", "pw3", ""}), FtpSitePost::Posted);
  // A rename moves the password to the new code, and nothing stays behind under the old one.
  EXPECT_EQ(ReadFtpSitePassword("AGENT"), "");
  const auto records = LoadFtpSiteRecords();
  // BROKER and SPARE remain: the dropped post and the duplicate added no row.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Code, "BROKER");
  EXPECT_EQ(records[0].Password, "pw3");

  Table sites("EMailFTP");
  sites.Open();
  for (sites.First(); !sites.Eof(); sites.Next()) {
    EXPECT_EQ(sites.FieldByName("Type").AsString(), "F");
    EXPECT_EQ(sites.FieldByName("Mode").AsString(), "I");
    EXPECT_EQ(sites.FieldByName("VANID").AsString(), "1111111111");
    EXPECT_EQ(sites.FieldByName("Password").AsString(), "");
  }
  std::ifstream store(SecretSettingsPath());
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(store), {}).find("pw3"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(SecretSettingsPath()).permissions() & std::filesystem::perms::group_all,
            std::filesystem::perms::none);

  EXPECT_TRUE(DeleteFtpSite("BROKER"));
  EXPECT_EQ(ReadFtpSitePassword("BROKER"), "");
  EXPECT_EQ(LoadFtpSiteRecords().size(), 1u);
  // The row is already gone, so a second delete reports false.
  EXPECT_FALSE(DeleteFtpSite("BROKER"));
}

}  // namespace
}  // namespace vyr::test
