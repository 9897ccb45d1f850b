#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/etrade/browser/AgencySites.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

TEST(AgencySitesTest, KeysAndAddresses) {
  const std::pair<const char*, const char*> keys[] = {
      {"X303", "X301"}, {"N3AX", "301A"}, {"N3DN", "301D"}, {"N601", "X601"}, {"X401", "X401"}, {"QQ", "QQ"},
  };
  for (const auto& [mode, key] : keys) EXPECT_EQ(AgencySiteKey(mode), key) << mode;
  EXPECT_EQ(AgencyPageAddress("HTTP://a.tw/q"), "https://a.tw/q");
  EXPECT_EQ(AgencyPageAddress("http://a.tw"), "https://a.tw");
  EXPECT_EQ(AgencyPageAddress("https://a.tw"), "https://a.tw");
  EXPECT_EQ(AgencyPageAddress("http:/"), "http:/");

  // The log-in is typed in the browser: an address is all a page needs.
  EXPECT_TRUE(AgencyPageReady({true, "X101", "", "", "https://a.tw", ""}));
  EXPECT_TRUE(AgencyPageReady({true, "X301", "", "", "https://b.tw", ""}));
  EXPECT_FALSE(AgencyPageReady({true, "X301", "", "", "", ""}));
  EXPECT_FALSE(AgencyPageReady({false, "X301", "", "", "https://b.tw", ""}));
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

}  // namespace
}  // namespace vyr::test
