#include "edi/singlewindow/replies/TradeReplyFetch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "edi/singlewindow/replies/TradeReplyFixture.h"
#include "platform/system/DateTime.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

TEST(ReplyReceiveWarningTest, CodesOfBothVans) {
  const struct {
    const char* Van;
    int Code;
    const char* Text;
  } cases[] = {
      {"1", 0, ""},  {"1", 4, "登入 [關貿] 失敗 !"},        {"2", 3, "VYR.INI 沒有定義 JUVC 的資料夾 !"},
      {"1", 8, ""},  {"2", 8, "JUVC 發生不明的錯誤 !"},     {"1", 7, ""},
      {"1", 10, ""}, {"1", 42, "TymComm 發生不明的錯誤 !"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Big5ToUtf8(VanReceiveWarning(c.Van, c.Code)), c.Text) << c.Van << c.Code;
}

class TradeReplyFetchTest : public TradeReplyTest {
 protected:
  void SetUp() override {
    TradeReplyTest::SetUp();
    if (IsSkipped()) return;
    clock->Set(EncodeDate(2024, 3, 5) + EncodeTime(9, 8, 7, 0));
    hooks.Install(&ETradeTransportHooks::ReadVANAccounts, [this](const std::string& van, const std::string&) {
      return std::vector<VanAccountLine>(van == "1" ? accounts : 0);
    });
  }
  ScopedHooks hooks;
  std::size_t accounts = 0;
};

// The TradeVan client is the program's own: each account is received in
// turn until one fails; then the warning, no renaming, and what lies in the
// folder is read all the same.
TEST_P(TradeReplyFetchTest, SecondOfThreeAccountsFailing) {
  CertificateRows();
  Settings("eTradeVANID=1\r\neTradeTVByVYR=YES\r\n");
  accounts = 3;
  Reply("waiting.xml", Certificate("M0", "Y", "", "C-0"));
  std::vector<std::string> tried;
  hooks.Install(&ReplyReceiveHooks::Receive,
                [&](const std::string& source, const VanAccountLine&, const std::string& folder) {
                  tried.push_back(source);
                  if (tried.size() == 2) return 4;
                  WriteFile("ask/BX0001", Certificate("M1", "Y", "", "C-1"));
                  EXPECT_EQ(folder, Folder() + "ask/");
                  return 0;
                });
  const ReplyFetchResult result = FetchAndReadReplies(true);
  EXPECT_EQ(tried, (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(result.LastReceiveCode, 4);
  EXPECT_EQ(result.Read, 2);
  EXPECT_TRUE(InBackup("BX0001"));
  EXPECT_TRUE(InBackup("waiting.xml"));
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"登入 [關貿] 失敗 !", "共讀了 2 個回覆訊息。"}));
  EXPECT_EQ(clock->Waits, 1);
}

// After a good receive the VAN's files get names of their own; XML files
// keep theirs. Files of no kind stay untouched.
TEST_P(TradeReplyFetchTest, VanFilesRenamedAndUnknownFilesLeft) {
  CertificateRows();
  Settings("eTradeVANID=1\r\neTradeTVByVYR=YES\r\n");
  accounts = 1;
  hooks.Install(&ReplyReceiveHooks::Receive,
                [&](const std::string&, const VanAccountLine&, const std::string&) {
                  WriteFile("ask/BX0001", Certificate("M1", "Y", "", "C-1"));
                  WriteFile("ask/BX0002.xml", Certificate("M2", "Y", "", "C-2"));
                  WriteFile("ask/other.xml", "<Unknown/>");
                  return 0;
                });
  const ReplyFetchResult result = FetchAndReadReplies(false);
  EXPECT_EQ(result.Read, 2);
  EXPECT_TRUE(InBackup("BX0001_20240305090807_001.XML"));
  EXPECT_TRUE(InBackup("BX0002.xml"));
  EXPECT_TRUE(Waiting("other.xml"));
  EXPECT_EQ(result.Unrecognised, std::vector<std::string>{"other.xml"});
  // The fetch on showing the window says nothing when all went well.
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(Rows("Select `MsgID`, `XMLFileName` From `X102Base` Order By `MsgID`"),
            (std::vector<std::string>{"M1|BX0001_20240305090807_001.XML", "M2|BX0002.xml"}));
}

// Until the transports are installed the receive reports code 10, which
// also keeps the closing message back; an outside client's files are read.
TEST_P(TradeReplyFetchTest, UninstalledTransportAndRefusals) {
  CertificateRows();
  Settings("eTradeVANID=1\r\neTradeTVByVYR=YES\r\n");
  accounts = 1;
  Reply("r.xml", Certificate("M1", "Y", "", "C-1"));
  const ReplyFetchResult result = FetchAndReadReplies(true);
  EXPECT_EQ(result.LastReceiveCode, 10);
  EXPECT_EQ(result.Read, 1);
  EXPECT_TRUE(ui->Messages().empty());

  Settings("eTradeVANID=1\r\neTradeTVByVYR=NO\r\n");
  EXPECT_EQ(Big5ToUtf8(FetchAndReadReplies(true).ClosingMessage), "沒有新的回覆訊息 !");
  db->DeleteTable("XMLApp");
  EXPECT_EQ(Big5ToUtf8(FetchAndReadReplies(true).ClosingMessage), "找不到 XMLApp 資料表 !");
  WriteFile("VYR.INI", "[System]\r\n");
  EXPECT_EQ(Big5ToUtf8(FetchAndReadReplies(true).ClosingMessage), "尚未設定回訊資料夾 !");
}

// Without the firm's reply map no reply is recognised: the read button does
// not say that nothing came, it names the files left in the reply folder and
// where the map comes from.
TEST_P(TradeReplyFetchTest, RepliesNoKindRecognisesAreNamed) {
  Settings("eTradeVANID=1\r\neTradeTVByVYR=NO\r\n");
  Reply("r.xml", Certificate("M1", "Y", "", "C-1"));
  const ReplyFetchResult result = FetchAndReadReplies(true);
  EXPECT_EQ(result.Read, 0);
  EXPECT_TRUE(Waiting("r.xml"));
  EXPECT_EQ(ui->Texts(),
            std::vector<std::string>{
                "沒有新的回覆訊息 !\r\n\r\n下列檔案不是可辨識的回覆訊息，仍留在回訊資料夾：\r\n    r.xml\r\n"
                "回覆訊息的種類依 XMLApp 的標籤對照辨識，對照資料由 EDI 服務商提供。"});
}

// A file that fails stays for the next fetch and is named; the files after
// it are read.
TEST_P(TradeReplyFetchTest, FailedFileStaysAndTheOthersAreRead) {
  CertificateRows();
  Settings("eTradeVANID=1\r\neTradeTVByVYR=NO\r\n");
  Reply("a.xml", Certificate("M1", "Y", "", ""));
  Reply("b.xml", Certificate("M2", "Y", "", "C-2"));
  const ReplyFetchResult result = FetchAndReadReplies(true);
  EXPECT_EQ(result.Read, 1);
  EXPECT_EQ(result.Failed, (std::vector<std::string>{"a.xml"}));
  EXPECT_TRUE(Waiting("a.xml"));
  EXPECT_TRUE(InBackup("b.xml"));
  const std::vector<std::string> texts = ui->Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], "讀取 [a.xml] 沒有成功 !");
  EXPECT_EQ(texts[2], "共讀了 1 個回覆訊息。");
}

// Insurance replies an outside program leaves in its own folder are moved
// into the reply folder first.
TEST_P(TradeReplyFetchTest, InsuranceRepliesCopiedIn) {
  Settings("eTradeVANID=1\r\neTradeTVByVYR=NO\r\nDoSeaCargo=YES\r\nSeaCargoByVYR=NO\r\nXSEAASKPath=" +
           Folder() + "xsea/\r\n");
  std::filesystem::create_directories(FolderPath() / "xsea");
  WriteFile("xsea/p1.XML", "<Policy/>");
  WriteFile("xsea/note.txt", "x");
  FetchAndReadReplies(false);
  EXPECT_TRUE(Waiting("p1.XML"));
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "xsea" / "p1.XML"));
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "xsea" / "note.txt"));
}

INSTANTIATE_TEST_SUITE_P(Engines, TradeReplyFetchTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
