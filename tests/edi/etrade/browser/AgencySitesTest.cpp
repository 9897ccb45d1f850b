#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/Global.h"
#include "edi/etrade/browser/AgencySites.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

TEST(AgencySitesTest, KeysAndAddresses) {
  const std::pair<const char*, const char*> keys[] = {
      {"X303", "X301"}, {"N3AX", "301A"}, {"N3DN", "301D"}, {"N601", "X601"}, {"X401", "X401"}, {"QQ", "QQ"},
  };
  for (const auto& [mode, key] : keys) EXPECT_EQ(AgencySiteKey(mode), key) << mode;
  // Only the certificate and permit pages are moved to https; another
  // agency's plain http page is opened as it is stored.
  const struct {
    const char* Url;
    const char* Key;
    const char* Address;
  } addresses[] = {
      {"HTTP://a.tw/q", "X101", "https://a.tw/q"},
      {"http://a.tw", "X201", "https://a.tw"},
      {"http://a.tw/q", "X301", "http://a.tw/q"},
      {"HTTP://a.tw", "X601", "HTTP://a.tw"},
      {"https://a.tw", "X101", "https://a.tw"},
      {"http:/", "X101", "http:/"},
      // Typed without the scheme: the browser would take the host for a file.
      {"www.x.gov.tw", "X301", "https://www.x.gov.tw"},
      {" www.x.gov.tw/q?a=1 ", "X101", "https://www.x.gov.tw/q?a=1"},
      {"www.x.gov.tw:8443/q", "X401", "https://www.x.gov.tw:8443/q"},
      {"//www.x.gov.tw", "X101", "https://www.x.gov.tw"},
      {"file:///etc/passwd", "X101", "file:///etc/passwd"},
      {"", "X101", ""},
  };
  for (const auto& c : addresses)
    EXPECT_EQ(AgencyPageAddress(c.Url, c.Key), c.Address) << c.Url << " " << c.Key;
  // The own browser loads the certificate, permit, inspection (also of the
  // changes) and quarantine pages; another agency's window stays empty.
  for (const char* mode : {"X101", "N201", "X303", "X401"})
    EXPECT_TRUE(OwnBrowserLoadsPage(AgencySiteKey(mode)));
  for (const char* mode : {"X601", "N3AX", "X501", ""})
    EXPECT_FALSE(OwnBrowserLoadsPage(AgencySiteKey(mode)));
}

// A page needs its address; the certificate and permit pages in the
// program's own browser, which logs in, need the log-in as well.
TEST(AgencySitesTest, APageOpensWhenItsAddressAndLogInAreThere) {
  const struct {
    const char* Browser;
    AgencySite Site;
    bool Ready;
  } cases[] = {
      {"2", {true, "X101", "", "", "https://a.tw", ""}, true},
      {"1", {true, "X101", "", "", "https://a.tw", ""}, false},
      {"1", {true, "X201", "me", "", "https://a.tw", ""}, false},
      {"1", {true, "X201", "me", "pw", "https://a.tw", ""}, true},
      {"1", {true, "X301", "", "", "https://b.tw", ""}, true},
      {"2", {true, "X301", "", "", "", ""}, false},
      {"1", {true, "X101", "me", "pw", "", ""}, false},
      {"2", {false, "X301", "", "", "https://b.tw", ""}, false},
  };
  const std::string before = AgencyBrowser();
  for (const auto& c : cases) {
    AgencyBrowser() = c.Browser;
    EXPECT_EQ(AgencyPageReady(c.Site), c.Ready) << c.Browser << " " << c.Site.Key << " " << c.Site.ID;
  }
  AgencyBrowser() = before;
  EXPECT_EQ(AgencyLoginFieldsOf("X201").User, "txtAliasName");
  EXPECT_EQ(AgencyLoginFieldsOf("X401").Button, "btnEnter");
  EXPECT_TRUE(AgencyLoginFieldsOf("X301").User.empty());
}

class AgencySiteTableTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    db->CreateTable(*TableCatalogue().Find("XIDPSW"));
    Table sites("XIDPSW");
    sites.Open();
    sites.Append();
    sites.FieldByName("XID").SetAsString("X101");
    sites.FieldByName("ID").SetAsString("me");
    sites.FieldByName("PSW").SetAsString("o'ld");
    sites.FieldByName("URL").SetAsString("http://cert.tw");
    sites.Post();
  }
};

// A password left in the table moves to the store; the single-window kind
// finds the page of its trade-facilitation kind.
TEST_F(AgencySiteTableTest, FindsTheSiteAndMovesItsPassword) {
  const AgencySite site = FindAgencySite("N101");
  ASSERT_TRUE(site.Found);
  EXPECT_EQ(site.Key, "X101");
  EXPECT_EQ(site.URL, "https://cert.tw");
  EXPECT_EQ(site.Password, "o'ld");
  EXPECT_EQ(ReadAgencyPassword("X101"), "o'ld");
  Table sites("XIDPSW");
  sites.Open();
  EXPECT_EQ(sites.FieldByName("PSW").AsString(), "");
  EXPECT_EQ(FindAgencySite("N101").Password, "o'ld");
  EXPECT_FALSE(FindAgencySite("X401").Found);
}

// The real launcher finds xdg-open on PATH (here a script of the test's
// own); when it finds no browser, or there is none, the user is told the
// page could not be opened, and an address that is no web page is refused.
class AgencyPageOpenTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    ProgramTest::TearDown();
  }
  std::string savedPath_;
};

TEST_F(AgencyPageOpenTest, XdgOpenIsFoundOnPathAndAFailureIsTold) {
  AgencySite site{true, "X101", "", "", AgencyPageAddress("www.x.gov.tw", "X101"), ""};
  // xdg-open as the desktop has it: handing the page over (exit 0), or
  // finding no browser for it (exit 3, the code of a missing tool).
  for (const int exitCode : {0, 3}) {
    const std::string bin = "bin" + std::to_string(exitCode);
    std::filesystem::create_directories(FolderPath() / bin);
    WriteFile(bin + "/xdg-open", "#!/bin/sh\nexit " + std::to_string(exitCode) + "\n");
    std::filesystem::permissions(FolderPath() / bin / "xdg-open", std::filesystem::perms::owner_all);
  }
  setenv("PATH", (Folder() + "bin0").c_str(), 1);
  EXPECT_TRUE(OpenAgencyPage(site));
  EXPECT_TRUE(ui->Messages().empty());

  setenv("PATH", (Folder() + "bin3").c_str(), 1);
  EXPECT_FALSE(OpenAgencyPage(site));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(
      ui->Texts().back(),
      "無法開啟網頁 https://www.x.gov.tw\r\n無法啟動瀏覽器 (xdg-open) !\r\nxdg-open 回報失敗 (結束碼 3)");

  setenv("PATH", (Folder() + "none").c_str(), 1);
  EXPECT_FALSE(OpenAgencyPage(site));
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_NE(ui->Texts().back().find("無法開啟網頁 https://www.x.gov.tw"), std::string::npos);

  site.URL = "file:///etc/passwd";
  EXPECT_FALSE(OpenAgencyPage(site));
  EXPECT_NE(ui->Texts().back().find("只能開啟 http 或 https 的網址"), std::string::npos);
}

}  // namespace
}  // namespace vyr::test
