#include "edi/singlewindow/sender/MessageIDs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edi/etrade/SendLogFixture.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace literals;

constexpr int kIdEntry = 15700;  // the ID entry of NX101

class MessageIDsTest : public SendFixture {
 protected:
  void SetUp() override {
    SendFixture::SetUp();
    if (IsSkipped()) return;
    Global.WorkDataPath = context.WorkFolder;
  }
  bool Ensure() {
    results.clear();
    saves = 0;
    return EnsureMessageID(context, "NX101", results, error);
  }
  std::vector<std::string> results;
  std::string error;
};

// An ID is kept only when it is well formed, dated today and not sent; every
// renewal is saved once and listed. The sender id loses its dots.
TEST_P(MessageIDsTest, IdsAreRenewedUnlessUsableToday) {
  LogMessage("1234567800261213A700");
  const struct {
    const char* Stored;
    bool Renewed;
  } cases[] = {
      {"", true},
      {"1234567800261213A77", true},    // too short
      {"1234567800261212A005", true},   // yesterday
      {"1234567800261313A005", true},   // month 13
      {"1234567800261213A700", true},   // sent before
      {"1234567800261213A777", false},  // today, unsent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored);
    SetHeader(kIdEntry, c.Stored);
    ASSERT_TRUE(Ensure()) << Big5ToUtf8(error);
    EXPECT_EQ(saves, c.Renewed ? 1 : 0);
    if (!c.Renewed) {
      EXPECT_TRUE(results.empty());
      EXPECT_EQ(Header(kIdEntry), c.Stored);
      continue;
    }
    const std::string id = Header(kIdEntry);
    EXPECT_EQ(id.substr(0, 17), "1234567800261213A");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(Big5ToUtf8(results[0]), "    新產生的訊息編號：" + id);
  }
  EXPECT_EQ(MessageIDEntryOfKind("NX301_DN"), 15502);
  EXPECT_EQ(MessageIDEntryOfKind("XSEA"), 0);
}

// A counter that gives no ID stops the send instead of looping.
TEST_P(MessageIDsTest, ACounterWithoutNumbersStopsTheSend) {
  db->DeleteTable(kETradeNoTable);
  SetHeader(kIdEntry, "");
  EXPECT_FALSE(Ensure());
  EXPECT_NE(Big5ToUtf8(error).find("無法取得新的訊息編號"), std::string::npos);
  EXPECT_EQ(saves, 0);
}

// The first send inserts the row, a later one counts it and keeps the last
// ten function codes; the attachments are noted newest first.
TEST_P(MessageIDsTest, SendRecordsAreWrittenAndUpdated) {
  SetHeader(kCustomerField, "ACME");
  SetHeader(15706, "K1");
  SendRecord record{"1234567800261213A010", "1", "DOC1", "N101", "N102", "2", "/out/2026/12/NX101.x.xml", {}};
  // The send time goes to the reply readers' rewrite once the row is written.
  ScopedHooks hooks;
  std::vector<std::string> rewrites;
  hooks.Install(
      &SendRecordHooks::RewriteX000BaseTime,
      [&](const std::string& database, const std::string& column, const std::string& msgId, double time) {
        rewrites.push_back(database + "|" + column + "|" + msgId + "|" + std::to_string(time));
        EXPECT_EQ(LogColumn(msgId, "Times"), "1");
      });
  ASSERT_TRUE(WriteSendRecord(context, "NX101", record));
  ASSERT_EQ(rewrites.size(), 1u);
  EXPECT_EQ(rewrites[0], context.LogDatabase + "|SendTime|1234567800261213A010|0.500000");
  hooks.Reset();
  EXPECT_EQ(LogColumn(record.MsgID, "IsXMLEDI"), "Y");
  EXPECT_EQ(LogColumn(record.MsgID, "XMLFileName"), "NX101.x.xml");
  EXPECT_EQ(LogColumn(record.MsgID, "APUnit"), "K1");
  EXPECT_EQ(LogColumn(record.MsgID, "Customer"), "ACME");
  EXPECT_EQ(LogColumn(record.MsgID, "VANID"), "2");
  record.Attachments = {"a.pdf 1.0 MB"};
  for (int send = 0; send < 10; ++send) {
    record.FunctionCode = std::to_string(send % 10);
    ASSERT_TRUE(WriteSendRecord(context, "NX101", record));
  }
  EXPECT_EQ(LogColumn(record.MsgID, "Times"), "11");
  EXPECT_EQ(LogColumn(record.MsgID, "SendStr"), "0123456789");
  EXPECT_EQ(LogColumn(record.MsgID, "AddFiles"), "1");
  const std::string attach = LogColumn(record.MsgID, "Attach");
  EXPECT_EQ(attach.rfind("2026/12/13 12:00:00 傳送\r\na.pdf 1.0 MB\r\n", 0), 0u) << attach;
  EXPECT_NE(attach.find("a.pdf 1.0 MB"), std::string::npos);
  // Without the optional columns the row is written all the same.
  db->DeleteTable("X000Base");
  db->Conn().Execute(
      "CREATE TABLE `X000Base` (`MsgID` VARCHAR(20) NOT NULL PRIMARY KEY, `Times` SMALLINT, `SendStr` "
      "VARCHAR(10), `AppNo` VARCHAR(14), `XMode` VARCHAR(8), `RXMode` VARCHAR(4), `SendDate` DATE, "
      "`SendTime` TIME, `DBDFilePath` VARCHAR(255), `DBDFileName` VARCHAR(64), `Description` VARCHAR(40))");
  ASSERT_TRUE(WriteSendRecord(context, "NX101", record));
  EXPECT_EQ(LogColumn(record.MsgID, "Times"), "1");
  EXPECT_EQ(LogColumn(record.MsgID, "Customer"), "(no column)");
}

INSTANTIATE_TEST_SUITE_P(Engines, MessageIDsTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
