#include "edi/etrade/ui/XReaderFrm.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class XReaderFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The settings file of the test lives in its own folder.
    Global.WindowsPath = Folder();
    for (const char* table : {"X000Base", "X001Base"}) db->CreateTable(*TableCatalogue().Find(table));
  }
  std::vector<QPushButton*> ReadButtons(TXReaderFrm& form) {
    std::vector<QPushButton*> buttons;
    for (const char* name : {"ReadASKBtn", "ReaderASBtn", "ReaderBSBtn"})
      buttons.push_back(form.findChild<QPushButton*>(name));
    return buttons;
  }
  ScopedHooks hooks;
};

// The window asks for the receiving accounts of the VAN in use and of the
// partners; with its own TradeVan client and no account there is nothing
// to receive through.
TEST_F(XReaderFrmTest, OwnClientWithoutAccountsSaysSo) {
  WriteFile("VYR.INI", "[System]\r\neTradeVANID=1\r\neTradeTVByVYR=YES\r\n");
  std::vector<std::string> asked;
  hooks.Install(&ETradeTransportHooks::ReadVANAccounts, [&](const std::string& van, const std::string& way) {
    asked.push_back(van + way);
    return std::vector<VanAccountLine>{};
  });
  TXReaderFrm form(nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"1R", "4R"}));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("讀取貿易便捷化回覆訊息"));
  EXPECT_FALSE(form.ReadButtonsWanted());
  for (QPushButton* button : ReadButtons(form)) {
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("沒有帳號"));
  }
}

// With accounts the buttons are on; each fetches and reads what waits.
TEST_F(XReaderFrmTest, AccountsTurnTheButtonsOn) {
  WriteFile("VYR.INI", "[System]\r\neTradeVANID=1\r\neTradeTVByVYR=YES\r\n");
  hooks.Install(&ETradeTransportHooks::ReadVANAccounts, [](const std::string& van, const std::string&) {
    return std::vector<VanAccountLine>(van == "1" ? 2 : 0);
  });
  TXReaderFrm form(nullptr);
  EXPECT_TRUE(form.ReadButtonsWanted());
  EXPECT_EQ(form.AccountCounts().Van, 2u);
  const std::vector<QPushButton*> buttons = ReadButtons(form);
  EXPECT_EQ(buttons[0]->text(), QStringLiteral("讀取回訊(&R)"));
  EXPECT_EQ(buttons[2]->text(), QStringLiteral("讀園區簽證回訊"));
  for (QPushButton* button : buttons) EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(form.ReturnedFile.empty());
  // Without a reply folder the click says so.
  buttons[1]->click();
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"尚未設定回訊資料夾 !"}));
  EXPECT_EQ(form.LastFetch.Read, 0);
}

// With the receive mode on the window fetches once when first shown, and
// says nothing of its outcome.
TEST_F(XReaderFrmTest, ReceiveModeFetchesSilentlyOnFirstShowing) {
  WriteFile("VYR.INI", "[System]\r\neTradeVANID=1\r\neTradeTVByVYR=YES\r\neTradeTVReceiveMode=YES\r\n");
  hooks.Install(&ETradeTransportHooks::ReadVANAccounts, [](const std::string& van, const std::string&) {
    return std::vector<VanAccountLine>(van == "1" ? 1 : 0);
  });
  TXReaderFrm form(nullptr);
  EXPECT_TRUE(form.AutoFetch());
  form.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Big5ToUtf8(form.LastFetch.ClosingMessage), "尚未設定回訊資料夾 !");
  EXPECT_TRUE(ui->Messages().empty());
  form.LastFetch = {};
  form.hide();
  form.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.LastFetch.ClosingMessage.empty());
}

}  // namespace
}  // namespace vyr::test
