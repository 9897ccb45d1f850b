#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <memory>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/browser/AgencySites.h"
#include "edi/etrade/ui/SetXModeURLFrm.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class AgencyPageLauncher : public ProcessLauncher {
 public:
  ProcessResult Run(const ProcessRequest& request) override {
    Requests.push_back(request);
    ProcessResult result;
    result.Started = Starts;
    return result;
  }
  std::vector<ProcessRequest> Requests;
  bool Starts = true;
};

class XReaderAgencyPageTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    Global.X000BaseHasIsXMLEDI = true;
    CurrentReplyListSettings() = {};
    for (const char* table : {"X000Base", "X001Base", "XIDPSW"})
      db->CreateTable(*TableCatalogue().Find(table));
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString("M1");
    log.FieldByName("XMode").SetAsString("X303");
    log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 12, 1));
    log.Post();
    InstallProcessLauncher(launcher);
  }
  void TearDown() override {
    InstallProcessLauncher(nullptr);
    MainDatabaseTest::TearDown();
  }

  std::shared_ptr<AgencyPageLauncher> launcher = std::make_shared<AgencyPageLauncher>();
};

// A site typed in the form is kept with its password in the store only, and
// the change message's page opens as stored (plain http stays) in the system
// browser with one argument.
TEST_F(XReaderAgencyPageTest, TheSitesFormKeepsASiteWhosePageOpens) {
  TSetXModeURLFrm sites;
  EXPECT_EQ(sites.RowCount(), 0);
  sites.findChild<QLineEdit*>("XIDEdit")->setText("X301");
  sites.findChild<QLineEdit*>("URLEdit")->setText("http://insp.tw/q?a=1&b=2");
  sites.findChild<QLineEdit*>("PSWEdit")->setText("se'cret");
  ASSERT_TRUE(sites.PostBtnClick());
  ASSERT_EQ(sites.RowCount(), 1);
  EXPECT_EQ(sites.findChild<QTableWidget*>("XIDPSWDBGrid")->item(0, 3)->text().toStdString(), "********");
  EXPECT_EQ(ReadAgencyPassword("X301"), "se'cret");
  Table stored("XIDPSW");
  stored.Open();
  EXPECT_EQ(stored.FieldByName("PSW").AsString(), "");

  TXReaderFrm form(nullptr);
  form.ConnectToGOVMenuItemClick();
  ASSERT_EQ(launcher->Requests.size(), 1u);
  EXPECT_EQ(launcher->Requests[0].Program, "xdg-open");
  EXPECT_EQ(launcher->Requests[0].Arguments, std::vector<std::string>{"http://insp.tw/q?a=1&b=2"});

  ui->Answer(mrNo);
  sites.DeleteBtnClick();
  EXPECT_EQ(sites.RowCount(), 1);
  ui->Answer(mrYes);
  sites.DeleteBtnClick();
  EXPECT_EQ(sites.RowCount(), 0);
  EXPECT_EQ(ReadAgencyPassword("X301"), "");
}

// A site typed as its host alone goes to the browser over https, not as a
// file name; a browser that cannot start is told.
TEST_F(XReaderAgencyPageTest, AHostTypedWithoutItsSchemeOpensOverHttps) {
  TSetXModeURLFrm sites;
  sites.findChild<QLineEdit*>("XIDEdit")->setText("X301");
  sites.findChild<QLineEdit*>("URLEdit")->setText("www.x.gov.tw");
  ASSERT_TRUE(sites.PostBtnClick());
  TXReaderFrm form(nullptr);
  form.ConnectToGOVMenuItemClick();
  ASSERT_EQ(launcher->Requests.size(), 1u);
  EXPECT_EQ(launcher->Requests[0].Arguments, std::vector<std::string>{"https://www.x.gov.tw"});
  EXPECT_TRUE(ui->Texts().empty());
  launcher->Starts = false;
  form.ConnectToGOVMenuItemClick();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0].rfind("無法開啟網頁 https://www.x.gov.tw", 0), 0u) << ui->Texts()[0];
}

// The browser choice takes effect at its click; the exit button stores it
// only when it changed.
TEST_F(XReaderAgencyPageTest, TheBrowserChoiceIsKeptAndStoredWhenChanged) {
  const std::string before = AgencyBrowser();
  AgencyBrowser() = "2";
  Global.StartupComplete = Global.MainWindowReady = true;
  {
    TSetXModeURLFrm sites;
    auto* own = sites.findChild<QRadioButton*>("OwnBrowserRBtn");
    ASSERT_TRUE(own && sites.findChild<QRadioButton*>("DesktopBrowserRBtn")->isChecked());
    sites.ExitBtnClick();
    EXPECT_EQ(ReadSystemINI("System", "eTradeBrowser"), "");
    TSetXModeURLFrm again;
    again.findChild<QRadioButton*>("OwnBrowserRBtn")->click();
    EXPECT_EQ(AgencyBrowser(), "1");
    again.ExitBtnClick();
    EXPECT_EQ(ReadSystemINI("System", "eTradeBrowser"), "1");
  }
  // A row being typed is kept when the form closes; a permit page without
  // its log-in offers the log-in form first in the program's own browser.
  {
    TSetXModeURLFrm sites;
    sites.findChild<QLineEdit*>("XIDEdit")->setText("X201");
    sites.findChild<QLineEdit*>("URLEdit")->setText("https://permit.tw");
    sites.ExitBtnClick();
  }
  EXPECT_EQ(FindAgencySite("X201").URL, "https://permit.tw");
  EXPECT_FALSE(AgencyPageReady(FindAgencySite("X201")));
  AgencyBrowser() = "2";
  EXPECT_TRUE(AgencyPageReady(FindAgencySite("X201")));
  AgencyBrowser() = before;
}

}  // namespace
}  // namespace vyr::test
