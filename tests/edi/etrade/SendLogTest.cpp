/*
 * Checks what a send leaves in the X000Base log and how the log's keys are read from the work
 * folder's header. WriteSendLog inserts a row for a new number and updates it on later sends,
 * while ReadLogKeys fills a SendKeys by message and mode. The permit memo and the reading back of
 * a logged result are covered too. Rows are read back through the fixture's LogColumn, which gives
 * UTF-8 text, or a marker in parentheses when the row or column is absent.
 */
#include "edi/etrade/SendLog.h"

#include <gtest/gtest.h>

#include "edi/etrade/SendLogFixture.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {
namespace {

using namespace literals;

class SendLogTest : public SendFixture {
 protected:
  // Logs one send with fixed application number and customer, taking the log mode and expected
  // reply from the message itself. The same msgId again updates that row, a new one adds a row.
  bool Send(const std::string& message, const std::string& msgId, const std::string& kind) {
    SendKeys keys;
    keys.Message = message;
    keys.MsgID = msgId;
    keys.ChangeKind = kind;
    keys.AppNo = "AA  1234567890";
    keys.Customer = "ACME";
    return WriteSendLog(context, keys, {LogModeOf(message), ExpectedReplyOf(message), ""});
  }
};

TEST_P(SendLogTest, InsertThenUpdate) {
  // The path is held in Big5 and LogColumn converts it back. The log splits it into the folder,
  // with its closing slash, and the file name without extension.
  context.DataFilePath = "/home/broker/資料/D0001.DBD"_b5;
  context.VANID = "2";
  ASSERT_TRUE(Send("X301", "N1", "9"));
  EXPECT_EQ(LogColumn("N1", "Times"), "1");
  EXPECT_EQ(LogColumn("N1", "SendStr"), "9");
  EXPECT_EQ(LogColumn("N1", "XMode"), "X301");
  EXPECT_EQ(LogColumn("N1", "RXMode"), "X302");
  EXPECT_EQ(LogColumn("N1", "AppNo"), "AA  1234567890");
  EXPECT_EQ(LogColumn("N1", "DBDFilePath"), "/home/broker/資料/");
  EXPECT_EQ(LogColumn("N1", "DBDFileName"), "D0001");
  EXPECT_EQ(LogColumn("N1", "Customer"), "ACME");
  EXPECT_EQ(LogColumn("N1", "VANID"), "2");
  EXPECT_EQ(LogColumn("N1", "IsXMLEDI"), "");
  EXPECT_EQ(LogColumn("N1", "Description"), "");
  Query date;
  date.SetSQL("Select `SendDate` From `X000Base`");
  date.Open();
  EXPECT_EQ(date.Fields(0).AsDateTime(), EncodeDate(2026, 12, 13));
  // Eleven more sends: the column keeps the ten latest kinds.
  for (const char* kind : {"5", "1", "5", "5", "1", "5", "5", "1", "5", "4", "P"})
    ASSERT_TRUE(Send("X301", "N1", kind));
  EXPECT_EQ(LogColumn("N1", "Times"), "12");
  // The twelve kinds sent are 9 5 1 5 5 1 5 5 1 5 4 P. Dropping the two oldest, 9 and 5, leaves
  // these ten, while Times still counts all twelve.
  EXPECT_EQ(LogColumn("N1", "SendStr"), "155155154P");
}

// X101 and X401 take the channel from the context, while the other messages in the table bring
// their own and override it.
TEST_P(SendLogTest, ChannelAndWordByMessage) {
  context.VANID = "1";
  const struct {
    const char* Message;
    const char* XMode;
    const char* VANID;
    const char* IsXMLEDI;
  } cases[] = {{"X101", "X101", "1", "X"},  {"XSEA", "保單", "4", "X"}, {"XSVT", "Sovett", "8", ""},
               {"KOVA", "Mirtan", "9", ""}, {"HVMR", "保險", "A", ""},  {"X401", "X401", "1", "X"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    // A number per message gives each case its own row, so no case reads an updated one.
    const std::string msgId = std::string("M") + c.Message;
    ASSERT_TRUE(Send(c.Message, msgId, "9"));
    EXPECT_EQ(LogColumn(msgId, "XMode"), c.XMode);
    EXPECT_EQ(LogColumn(msgId, "VANID"), c.VANID);
    EXPECT_EQ(LogColumn(msgId, "IsXMLEDI"), c.IsXMLEDI);
  }
  // The unit is set for both sends, but only the X101 row records it.
  context.APUnit = "K1";
  ASSERT_TRUE(Send("X101", "A1", "9"));
  ASSERT_TRUE(Send("X201", "A2", "9"));
  EXPECT_EQ(LogColumn("A1", "APUnit"), "K1");
  EXPECT_EQ(LogColumn("A2", "APUnit"), "");
  // Passes the log mode directly instead of through Send. The channel becomes 3 although the
  // context still says 1.
  ASSERT_TRUE(WriteSendLog(context, {"X2SP", "00", "SP1", "9", "", ""}, {"X2SP", "", ""}));
  EXPECT_EQ(LogColumn("SP1", "VANID"), "3");
}

// An older log without the optional columns still takes its rows.
TEST_P(SendLogTest, OlderLogWithoutOptionalColumns) {
  for (const char* column : {"Customer", "VANID", "APUnit", "IsXMLEDI"}) db->DropColumn("X000Base", column);
  ASSERT_TRUE(Send("X101", "N2", "9"));
  EXPECT_EQ(LogColumn("N2", "Times"), "1");
  EXPECT_EQ(LogColumn("N2", "VANID"), "(no column)");
}

// A row that cannot be written is reported, not counted as sent.
TEST_P(SendLogTest, AFailedPostIsReported) {
  db->DeleteTable("X000Base");
  // Works on a copy of the definition, so the shared catalogue stays as it was for other tests.
  // Send leaves Description empty, so making it required forces the post to fail.
  TableDef log = *TableCatalogue().Find("X000Base");
  for (FieldDef& field : log.Fields)
    if (field.Name == "Description") field.Required = true;
  db->CreateTable(log);
  EXPECT_FALSE(Send("X301", "N3", "9"));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("寫入 X000Base 時發生錯誤"), std::string::npos);
  EXPECT_EQ(LogColumn("N3", "Times"), "(no row)");
}

TEST_P(SendLogTest, PermitMemoIsWrittenOnce) {
  ASSERT_TRUE(WriteX202Memo(context, "P1", "A1", "MOEA"));
  // The second write for P1 reports success but changes nothing: the row keeps A1 and MOEA.
  ASSERT_TRUE(WriteX202Memo(context, "P1", "B2", "OTHER"));
  Query memo;
  memo.SetSQL("Select `DOCType`, `Authority` From `X202Memo`");
  memo.Open();
  EXPECT_EQ(memo.RecordCount(), 1);
  EXPECT_EQ(memo.Fields(0).AsString(), "A1");
  EXPECT_EQ(memo.Fields(1).AsString(), "MOEA");
  std::string compare = "x", result = "x";
  // An empty number finds no result, and the old text in compare is cleared rather than left for
  // the caller to misread.
  EXPECT_FALSE(ReadSendLogResult(context, "", compare, result));
  EXPECT_EQ(compare, "");
  LogMessage("R1");
  // Needs no Where, since R1 is the only row in the log.
  db->Conn().Execute("UPDATE `X000Base` SET `Compare` = 'N', `Result` = 'Y'");
  EXPECT_TRUE(ReadSendLogResult(context, "R1", compare, result));
  EXPECT_EQ(compare, "N");
  EXPECT_EQ(result, "Y");
}

// The number is trimmed, and a blank kind field reads as 9. X101 cuts the application number to 14
// characters, while X301 keeps all 21.
TEST_P(SendLogTest, LogKeysFromTheHeader) {
  SetHeader(kNumberField, " 1234567800261213A001 ");
  SetHeader(kAppNoField, "AB  12345678901234XYZ");
  SetHeader(kCustomerField, "ACME");
  SendKeys keys;
  keys.Message = "X101";
  ReadLogKeys(context, keys);
  EXPECT_EQ(keys.MsgID, "1234567800261213A001");
  EXPECT_EQ(keys.ChangeKind, "9");
  EXPECT_EQ(keys.AppNo, "AB  1234567890");
  EXPECT_EQ(keys.Customer, "ACME");
  SetHeader(kKindField, "5");
  keys.Message = "X301";
  ReadLogKeys(context, keys);
  EXPECT_EQ(keys.ChangeKind, "5");
  EXPECT_EQ(keys.AppNo, "AB  12345678901234XYZ");
  // Halvar queries are numbered in a field of their own.
  SetHeader(15680, "HV-PROPOSAL");
  SetHeader(15681, "1");
  SetHeader(21623, "HV-QUERY");
  keys.Message = "HVMR";
  // Mode 1 takes the number from field 21623, mode 0 from field 15680. Both fields are filled, so
  // a mix-up would show.
  context.HVMRMode = 1;
  ReadLogKeys(context, keys);
  EXPECT_EQ(keys.MsgID, "HV-QUERY");
  context.HVMRMode = 0;
  ReadLogKeys(context, keys);
  EXPECT_EQ(keys.MsgID, "HV-PROPOSAL");
  // The same keys held kind 5 after the X301 read, so 9 shows that the kind is set anew.
  EXPECT_EQ(keys.ChangeKind, "9");
}

INSTANTIATE_TEST_SUITE_P(Engines, SendLogTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
