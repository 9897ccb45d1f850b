/*
 * Feeds small XML replies of each kind through the fixture's ReadKind and checks with SQL what
 * they leave in the kind's own tables, in the send log X000Base and in the reply history X001Base.
 * Each test first writes the XMLApp rows that map the reply's elements, and seeds the send log
 * where the reply has to meet a message already sent. Without such a row the reading may add one
 * itself, and several tests check the kind, date and description it gets. The expected reading
 * time is 2026/12/13 12:00:00 throughout, so the tests depend on a clock that stands still. Both
 * suites run on SQLite and on MariaDB.
 */
#include <gtest/gtest.h>

#include "edi/singlewindow/replies/TradeReplyFixture.h"

namespace vyr::test {
namespace {

class TradeReplyKindsTest : public TradeReplyTest {};

// AppNo is left empty so that SecondAppNo, A2, has to supply the number. Header lies inside
// X901HeaderSection, although the XMLApp paths start with Header right below the root, and its
// values must be found all the same. The details are raw XML placed in the Response after its own
// Code.
std::string Notice(const std::string& type, const std::string& msgId, const std::string& code,
                   const std::string& details = "") {
  return "<X901Msg>\n<X901HeaderSection>\n<Header>\n<ApplicationType>" + type +
         "</ApplicationType>\n<MsgID>" + msgId +
         "</MsgID>\n<AppNo></AppNo>\n<SecondAppNo>A2</SecondAppNo>\n<Function>9</"
         "Function>\n<Date>2024-02-29</Date>\n"
         "<Time>23:59:58</Time>\n<ProcessingNo>P9</ProcessingNo>\n</Header>\n"
         "<GoodsDeclarationNumber>G1</GoodsDeclarationNumber>\n</X901HeaderSection>\n<Response>\n<Code>" +
         code + "</Code>\n" + details + "</Response>\n</X901Msg>\n";
}

// The kind sent comes from the send log, or by application type from
// X901_4; the first response code words the message's description.
TEST_P(TradeReplyKindsTest, ProcessingNoticesByKindSentAndCode) {
  NoticeRows("X901", "X901Msg");
  Exec("Insert Into `X901_4` (`Code`, `XMode`) Values ('T2', 'X201')");
  // P1 is left out, so its type T2 has to lead to X201 through X901_4. T9 has no row there, so C1,
  // C2 and S1 can get their kind only from these rows.
  Exec("Insert Into `X000Base` (`MsgID`, `XMode`) Values ('C1', 'X101'), ('C2', 'X101'), ('S1', 'X301')");
  // Codes 0000 and 0 both count as acceptance, worded by the kind sent: an application for X201, a
  // certificate for X101. Code 7 on an X101 and B100 on an X301 get other wordings.
  const struct {
    const char* Type;
    const char* MsgID;
    const char* Code;
    const char* Description;
  } cases[] = {
      {"T2", "P1", "0000", "P1|X201|受理申請(X901)"},
      {"T9", "C1", "0", "C1|X101|受理產證(X901)"},
      {"T9", "C2", "7", "C2|X101|產證回覆(X901)"},
      {"T9", "S1", "B100", "S1|X301|處理訊息(X901)"},
  };
  for (const auto& c : cases) {
    // The file is named after the message, which is why X901Base is expected to hold P1.xml
    // further down.
    const ReplyReadResult result =
        ReadKind("X901", std::string(c.MsgID) + ".xml", Notice(c.Type, c.MsgID, c.Code));
    // The error text is in Big5 and is converted so that a failure prints readably.
    ASSERT_TRUE(result.Read) << Big5ToUtf8(result.Error);
    EXPECT_EQ(Rows("Select `MsgID`, `XMode`, `Description` From `X000Base` Where `MsgID` = '" +
                   std::string(c.MsgID) + "'"),
              (std::vector<std::string>{c.Description}));
  }
  // The first AppNo with a value counts; the answer's own date and time.
  EXPECT_EQ(
      Rows("Select `AppNo`, `OMode`, `ResponseDate`, `ResponseTime`, `XMLFileName` From `X901Base` Where "
           "`MsgID` = 'P1'"),
      (std::vector<std::string>{"A2|X201|2024/02/29|23:59:58|P1.xml"}));
  // The history says when the notice was read.
  EXPECT_EQ(Rows("Select `RDate`, `RTime` From `X001Base` Where `MsgID` = 'P1'"),
            (std::vector<std::string>{"2026/12/13|12:00:00"}));
  // P1 had no send-log row before, so this one was made by the reading. Its SendDate is the
  // notice's own date, not the day of reading.
  EXPECT_EQ(Rows("Select `ProcessNo`, `SendDate` From `X000Base` Where `MsgID` = 'P1'"),
            (std::vector<std::string>{"P9|2024/02/29"}));
}

TEST_P(TradeReplyKindsTest, NoticeDetails) {
  NoticeRows("X901", "X901Msg");
  // The second section's ItemNumber is "x", which is no number, so neither its item nor its code
  // E2 may turn up in the tables below.
  const std::string details =
      "<DetailSection>\n<ItemNumber>3</ItemNumber>\n<Code>E1</Code>\n<Description>item three</Description>\n"
      "</DetailSection>\n<DetailSection>\n<ItemNumber>x</ItemNumber>\n<Code>E2</Code>\n</DetailSection>\n";
  ASSERT_TRUE(ReadKind("X901", "n.xml", Notice("T9", "M1", "A00", details)).Read);
  // G1 comes from GoodsDeclarationNumber, which stands outside Header and has no XMLApp row in
  // NoticeRows.
  EXPECT_EQ(Rows("Select `AppNo` From `X901_5th`"), (std::vector<std::string>{"G1"}));
  // Codes inside an item's section belong to the item only.
  EXPECT_EQ(Rows("Select `ErrorCode` From `X901_2nd`"), (std::vector<std::string>{"A00"}));
  EXPECT_EQ(Rows("Select `ItemNo`, `ErrorCode` From `X901_4th`"), (std::vector<std::string>{"3|E1"}));
  EXPECT_EQ(Rows("Select `ItemNo`, `Description` From `X901_3rd`"),
            (std::vector<std::string>{"3|item three"}));
}

TEST_P(TradeReplyKindsTest, NoticeWithoutTypeOrApplicationIsRefused) {
  NoticeRows("X901", "X901Msg");
  // The MsgID alone is not enough: the notice is refused, the user gets one message and the file
  // stays in the reply folder.
  EXPECT_FALSE(ReadKind("X901", "n.xml", "<X901Msg><Header><MsgID>M</MsgID></Header></X901Msg>\n").Read);
  EXPECT_EQ(ui->Texts().size(), 1u);
  EXPECT_TRUE(Waiting("n.xml"));
}

TEST_P(TradeReplyKindsTest, QuarantineApprovedOnlyByItsOwnCode) {
  AppRows("X402", "X402Msg",
          {{"MsgID", "MsgID"}, {"AppNo", "AppNo"}, {"Result", "Result"}, {"ProcessingNo", "PNo"}});
  Exec("Insert Into `X000Base` (`MsgID`, `XMode`) Values ('Q1', 'X401'), ('Q2', 'X401')");
  // Error codes and texts follow the GoodsItemNumber they belong to. The inner Description, a
  // text, has the same name as the section around it, and its line break is to be stored as a
  // space.
  const std::string items =
      "<Description>\n<GoodsItemNumber>0</GoodsItemNumber>\n<ErrorConditionOverride>E0</"
      "ErrorConditionOverride>\n"
      "<GoodsItemNumber>2</GoodsItemNumber>\n<ErrorConditionOverride>E2</ErrorConditionOverride>\n"
      "<Description>two\nlines</Description>\n</Description>\n";
  for (const char* id : {"Q1", "Q2"}) {
    // Only "YY" approves this kind. A plain "Y", which approves an inspection reply, must leave
    // Q2's Result empty.
    const std::string result = std::string(id) == "Q1" ? "YY" : "Y";
    ASSERT_TRUE(ReadKind("X402", std::string(id) + ".xml",
                         "<X402Msg>\n<MsgID>" + std::string(id) + "</MsgID>\n<AppNo>A</AppNo>\n<Result>" +
                             result + "</Result>\n<PNo>P</PNo>\n" + items + "</X402Msg>\n")
                    .Read);
  }
  EXPECT_EQ(Rows("Select `MsgID`, `Result` From `X000Base` Order By `MsgID`"),
            (std::vector<std::string>{"Q1|Y", "Q2|"}));
  // Item 0 still gets its item row; only its error E0 is dropped from X402_3rd.
  EXPECT_EQ(Rows("Select `ItemNo` From `X402_2nd` Where `MsgID` = 'Q1' Order By `ItemNo`"),
            (std::vector<std::string>{"0", "2"}));
  // Item 0 has no errors or texts.
  EXPECT_EQ(Rows("Select `ItemNo`, `ErrorCode` From `X402_3rd` Where `MsgID` = 'Q1'"),
            (std::vector<std::string>{"2|E2"}));
  EXPECT_EQ(Rows("Select `ItemNo`, `Description` From `X402_4th` Where `MsgID` = 'Q1'"),
            (std::vector<std::string>{"2|two lines"}));
}

// A detail row the database refuses is left out; the reply is still read,
// its base row stored and the message approved.
TEST_P(TradeReplyKindsTest, QuarantineReadWithoutItsTextTable) {
  AppRows("X402", "X402Msg", {{"MsgID", "MsgID"}, {"AppNo", "AppNo"}, {"Result", "Result"}});
  Exec("Insert Into `X000Base` (`MsgID`, `XMode`) Values ('Q1', 'X401')");
  // With the table gone, storing the text "fumigate" has to fail, while the item's error E2 still
  // has a table to go to.
  db->DeleteTable("X402_4th");
  const ReplyReadResult result =
      ReadKind("X402", "Q1.xml",
               "<X402Msg>\n<MsgID>Q1</MsgID>\n<AppNo>A</AppNo>\n<Result>YY</Result>\n<Description>\n"
               "<GoodsItemNumber>2</GoodsItemNumber>\n<ErrorConditionOverride>E2</ErrorConditionOverride>\n"
               "<Description>fumigate</Description>\n</Description>\n</X402Msg>\n");
  ASSERT_TRUE(result.Read) << Big5ToUtf8(result.Error);
  // Filing is part of a completed reading, so the file must have left the reply folder despite the
  // lost text.
  EXPECT_TRUE(InBackup("Q1.xml"));
  EXPECT_EQ(Rows("Select `MsgID` From `X402Base`"), (std::vector<std::string>{"Q1"}));
  EXPECT_EQ(Rows("Select `ItemNo`, `ErrorCode` From `X402_3rd`"), (std::vector<std::string>{"2|E2"}));
  EXPECT_EQ(Rows("Select `Result` From `X000Base` Where `MsgID` = 'Q1'"), (std::vector<std::string>{"Y"}));
}

// A send log without a key may hold several rows of a message; a reply to
// a kind none of them has takes over only the first.
TEST_P(TradeReplyKindsTest, ReplyTakesOverOnlyTheFirstSendLogRow) {
  // A copy is changed here, so the catalogue's own definition keeps its primary key for the other
  // tests.
  TableDef keyless = *TableCatalogue().Find("X000Base");
  std::erase_if(keyless.Indexes, [](const IndexDef& index) { return index.Primary; });
  // The fixture has already made the table with its key, so it is dropped before the keyless one
  // takes its place.
  db->DeleteTable("X000Base");
  db->CreateTable(keyless);
  AppRows("X402", "X402Msg", {{"MsgID", "MsgID"}, {"AppNo", "AppNo"}, {"Result", "Result"}});
  // An X402 reply answers an X401, and neither of the two rows has that kind. They are inserted
  // one at a time so that X201 comes first.
  Exec("Insert Into `X000Base` (`MsgID`, `XMode`) Values ('Q1', 'X201')");
  Exec("Insert Into `X000Base` (`MsgID`, `XMode`) Values ('Q1', 'X301')");
  ASSERT_TRUE(ReadKind("X402", "Q1.xml",
                       "<X402Msg>\n<MsgID>Q1</MsgID>\n<AppNo>A</AppNo>\n<Result>N</Result>\n</X402Msg>\n")
                  .Read);
  // The X201 row has become X401 with its reply kind and application number; the X301 row is
  // untouched. Sorted by XMode, the changed row comes second.
  EXPECT_EQ(Rows("Select `XMode`, `RXMode`, `AppNo` From `X000Base` Order By `XMode`"),
            (std::vector<std::string>{"X301||", "X401|X402|A"}));
}

// Created at 17:30 universal time, the notice is dated 01:30 the next day;
// its errors are numbered by tens, their texts decoded once.
TEST_P(TradeReplyKindsTest, FormatErrorPastMidnight) {
  AppRows(
      "X903", "X903Msg",
      {{"MsgID", "MsgID"}, {"OrgMsgType", "Type"}, {"MsgCreateTime", "Created"}, {"GoodsAppNo", "AppNo"}});
  // The XML reader turns "&amp;lt;" into "&lt;", and that is what must be stored. Decoding a
  // second time would give "<".
  std::string errors;
  for (const char* text : {"a &amp;lt; b", "second", "third"})
    errors += "<ErrorDetail>\n<ErrorType>T</ErrorType>\n<Description>" + std::string(text) +
              "</Description>\n</ErrorDetail>\n";
  // The reply has no AppNo element although an XMLApp row names one, and it is read without it.
  ASSERT_TRUE(
      ReadKind("X903", "e.xml",
               "<X903Msg>\n<MsgID>F1</MsgID>\n<Type>X201</Type>\n<Created>2024-12-31T17:30:00</Created>\n" +
                   errors + "</X903Msg>\n")
          .Read);
  // The kind answered is taken from the reply's Type, since no send-log row was seeded for F1.
  EXPECT_EQ(Rows("Select `OMode` From `X001Base`"), (std::vector<std::string>{"X201"}));
  // Universal time plus eight hours: 17:30 on 2024/12/31 becomes 01:30 on 2025/01/01, so the year
  // changes as well as the day.
  EXPECT_EQ(Rows("Select `SendDate`, `SendTime` From `X000Base`"),
            (std::vector<std::string>{"2025/01/01|01:30:00"}));
  EXPECT_EQ(Rows("Select `SEQ`, `Description` From `X903_2nd` Order By `SEQ`"),
            (std::vector<std::string>{"10|a &lt; b", "20|second", "30|third"}));
  EXPECT_EQ(Rows("Select `XMode`, `Description` From `X000Base`"),
            (std::vector<std::string>{"X201|格式錯誤(X903)"}));
  // The stored path is the one the file has after filing, under Backup, not the one it was read
  // from.
  EXPECT_EQ(Rows("Select `XMLFile` From `X903Base`"),
            (std::vector<std::string>{Big5ToUtf8(Folder()) + "ask/Backup/e.xml"}));
}

TEST_P(TradeReplyKindsTest, PermitKeepsTwoSpecialConditions) {
  AppRows("X202", "X202Msg",
          {{"MsgID", "MsgID"},
           {"ProcessingNo", "PNo"},
           {"CertificateNumber", "No"},
           {"ResultCode", "Code"},
           {"ExpDate", "Exp"}});
  ASSERT_TRUE(
      ReadKind(
          "X202", "p.xml",
          "<X202Msg>\n<MsgID>W1</MsgID>\n<PNo>P</PNo>\n<No>N1</No>\n<Code>0</Code>\n<Exp>9999-12-31</Exp>\n"
          "<ApplicationProcessingResult>\n<SpecialCondition>one</SpecialCondition>\n"
          "<SpecialCondition>two</SpecialCondition>\n<SpecialCondition>three</SpecialCondition>\n"
          "</ApplicationProcessingResult>\n</X202Msg>\n")
          .Read);
  // The table has two columns for conditions, so the third is left out. The expiry date 9999-12-31
  // is stored as empty.
  EXPECT_EQ(Rows("Select `SpecialCondition1`, `SpecialCondition2`, `ExpDate` From `X202Base`"),
            (std::vector<std::string>{"one|two|"}));
  // No row for W1 was seeded. The reading makes one of kind X201, approved by result code 0 and
  // described by the certificate number.
  EXPECT_EQ(Rows("Select `XMode`, `RXMode`, `Result`, `Description` From `X000Base`"),
            (std::vector<std::string>{"X201|X202|Y|N1"}));
}

// TEST_P alone runs nothing; each suite needs its own instantiation. This one runs every test of
// the suite once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, TradeReplyKindsTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test

namespace vyr::test {
namespace {

class CheckReplyKindsTest : public TradeReplyTest {};

TEST_P(CheckReplyKindsTest, InspectionResultFollowsOnlyAnApproval) {
  AppRows("X302", "X302Msg",
          {{"MsgID", "MsgID"},
           {"AppNo", "AppNo"},
           {"SendingDate", "Date"},
           {"SendingTime", "Time"},
           {"Result", "Result"}});
  // The seeded row has no Result, so the Y expected later can only have come from the approving
  // reply.
  Exec("Insert Into `X000Base` (`MsgID`, `XMode`) Values ('I1', 'X301')");
  const std::string body =
      "<ApplicationProcessingResult>\n<ErrorConditionOverride>E1</ErrorConditionOverride>\n"
      "<ErrorConditionOverride>E2</ErrorConditionOverride>\n</ApplicationProcessingResult>\n"
      "<X302DetailSection>\n<GoodsItemNumber>1</GoodsItemNumber>\n<GoodsItemNumber>4</GoodsItemNumber>\n"
      "</X302DetailSection>\n";
  // The order matters: the refusal is read after the approval and must not overwrite it. In the
  // reverse order the last reply would win either way and the check would prove nothing.
  for (const char* result : {"Y", "N"})
    ASSERT_TRUE(
        ReadKind(
            "X302", std::string(result) + ".xml",
            "<X302Msg>\n<MsgID>I1</MsgID>\n<AppNo>A</AppNo>\n<Date>2024-05-06</Date>\n<Time>07:08:09</Time>\n"
            "<Result>" +
                std::string(result) + "</Result>\n" + body + "</X302Msg>\n")
            .Read);
  EXPECT_EQ(Rows("Select `Result` From `X000Base`"), (std::vector<std::string>{"Y"}));
  EXPECT_EQ(Rows("Select `RDate`, `RTime` From `X001Base`"),
            (std::vector<std::string>{"2026/12/13|12:00:00", "2026/12/13|12:00:00"}));
  // Both replies are read at the same clock time, so their serial numbers have to differ without
  // help from the time.
  EXPECT_EQ(Rows("Select count(distinct `SNo`) From `X001Base`"), (std::vector<std::string>{"2"}));
  // Two replies with two error codes each make four rows; the second reply adds to the first one's
  // rows instead of replacing them.
  EXPECT_EQ(Rows("Select count(*) From `X302_2nd`"), (std::vector<std::string>{"4"}));
  // The last goods item of a section counts.
  EXPECT_EQ(Rows("Select distinct `ItemNo` From `X302_3rd`"), (std::vector<std::string>{"4"}));
}

TEST_P(CheckReplyKindsTest, ApprovedDetailsNeedAnItemNumber) {
  AppRows("X502", "X502Msg", {{"MsgID", "MsgID"}, {"CertificateNo", "No"}, {"ProcessingNo", "PNo"}});
  // The quantity "1,234.5" must lose its thousands comma to be stored as 1234.5. The second
  // section's item number "x" is not a number, so that section gives no row.
  ASSERT_TRUE(
      ReadKind("X502", "r.xml",
               "<X502Msg>\n<MsgID>R1</MsgID>\n<No>C5</No>\n<PNo>P5</PNo>\n"
               "<ApprovedDetail>\n<ItemNumber>2</ItemNumber>\n<TariffCodeNumber>0101</TariffCodeNumber>\n"
               "<ApprovedQty>1,234.5</ApprovedQty>\n<MeasureUnitQualifier>KGM</MeasureUnitQualifier>\n"
               "</ApprovedDetail>\n<ApprovedDetail>\n<ItemNumber>x</ItemNumber>\n</ApprovedDetail>\n"
               "</X502Msg>\n")
          .Read);
  EXPECT_EQ(Rows("Select `ItemNo`, `CCCode`, `ApprovedQTY`, `QTYUnit` From `X502_3rd`"),
            (std::vector<std::string>{"2|0101|1234.5|KGM"}));
  // The send log was empty: the reading adds the message as an X501 described by its certificate
  // number, C5.
  EXPECT_EQ(Rows("Select `XMode`, `Description` From `X000Base`"), (std::vector<std::string>{"X501|C5"}));
}

// Without the X502 table at start-up the replies are left in the reply
// folder, unread, even when the table has been made since.
TEST_P(CheckReplyKindsTest, X502RepliesNeedTheTableAtStartUp) {
  AppRows("X502", "X502Msg", {{"MsgID", "MsgID"}, {"CertificateNo", "No"}});
  // SetUp has already made the table, so the flag alone is what stops the reading here.
  Global.HasX502Base = false;
  const ReplyReadResult result = ReadKind("X502", "late.xml", "<X502Msg>\n<MsgID>R1</MsgID>\n</X502Msg>\n");
  EXPECT_FALSE(result.Read);
  EXPECT_EQ(Big5ToUtf8(result.Error), "X502Base 資料表不存在");
  EXPECT_TRUE(Waiting("late.xml"));
  // The count also shows that the table does exist during the test; a missing one would make this
  // query fail.
  EXPECT_EQ(Rows("Select count(*) From `X502Base`"), (std::vector<std::string>{"0"}));
}

// Matched by application number, or stored without a message: then the
// history has it and the send log gets no row without an ID.
TEST_P(CheckReplyKindsTest, CrossCheckMatchedByApplicationNumber) {
  // No row maps MsgID, only AppNo and MessageID, so the message has to be found through its
  // application number.
  AppRows("X802", "X802Msg",
          {{"AppNo", "AppNo"},
           {"MessageID", "MessageID"},
           {"CopyCode", "Copy"},
           {"MessageFunction", "Function"},
           {"ErrorCode", "ErrorCode"},
           {"ErrorCodeDescription", "Text"}});
  Exec("Insert Into `X000Base` (`MsgID`, `XMode`, `AppNo`) Values ('K1', 'X101', 'AP1')");
  // Item 3 has an error but a verified quantity of 0, which is expected back as empty. Item 4 has
  // no error code and must give an item row without an error row.
  const std::string details =
      "<DetailDeclarationCrossCheck>\n<GoodsItemNumber>3</GoodsItemNumber>\n"
      "<DetailDeclarationCrossCheckErrorCode>D1</DetailDeclarationCrossCheckErrorCode>\n"
      "<InformationDeclarationCrossCheckErrorCodeDescription>bad</"
      "InformationDeclarationCrossCheckErrorCodeDescription>\n"
      "<VerifiedQuantity>0</VerifiedQuantity>\n</DetailDeclarationCrossCheck>\n"
      "<DetailDeclarationCrossCheck>\n<GoodsItemNumber>4</GoodsItemNumber>\n<CertificateItemNumber>2</"
      "CertificateItemNumber>\n"
      "</DetailDeclarationCrossCheck>\n";
  // AP1 belongs to the seeded message K1; AP9 matches nothing. Apart from that number the two
  // replies are alike.
  for (const char* appNo : {"AP1", "AP9"})
    ASSERT_TRUE(
        ReadKind(
            "X802", std::string(appNo) + ".xml",
            "<X802Msg>\n<AppNo>" + std::string(appNo) +
                "</AppNo>\n<MessageID>M</MessageID>\n<Function>9</Function>\n<ErrorCode>ABC</ErrorCode>\n"
                "<Text>t</Text>\n" +
                details + "</X802Msg>\n")
            .Read);
  // The matched reply takes X101 from K1's row, while the unmatched one is entered as answering
  // X401. Its MsgID is empty rather than the reply's MessageID, M.
  EXPECT_EQ(Rows("Select `MsgID`, `OMode` From `X001Base` Order By `MsgID`"),
            (std::vector<std::string>{"|X401", "K1|X101"}));
  // Only K1 is there, so AP9 added no row. After replies with error code ABC the column holds the
  // single letter A.
  EXPECT_EQ(Rows("Select `MsgID`, `Compare` From `X000Base`"), (std::vector<std::string>{"K1|A"}));
  EXPECT_EQ(
      Rows("Select `ItemNo`, `ErrorCodeDescription`, `CertificateItemNo`, `VerifiedQuantity` From `X802_3rd` "
           "Where `MsgID` = 'K1' Order By `ItemNo`"),
      (std::vector<std::string>{"3|bad||", "4||2|"}));
  EXPECT_EQ(Rows("Select `ItemNo`, `ErrorCode` From `X802_4th` Where `MsgID` = 'K1'"),
            (std::vector<std::string>{"3|D1"}));
}

TEST_P(CheckReplyKindsTest, ErrorReportsBeforeAndInsideDetailSections) {
  // These rows are filed under 901A and 902A while the replies are read as X901A and X902A; the
  // history also shows the short form in XMode.
  AppRows("901A", "X901AMsg",
          {{"ApplicationType", "Type"}, {"MsgID", "MsgID"}, {"AppNo", "AppNo"}, {"ProcessingNo", "PNo"}});
  // AppNo is mapped to two elements, AppNo and No. The X902A reply below fills both with N1.
  AppRows("902A", "X902AMsg",
          {{"AppNo", "AppNo"}, {"ProcessingNo", "PNo"}, {"MsgID", "MsgID"}, {"AppNo", "No"}});
  // The same block is used twice before the detail section and once inside it, so only its place
  // decides which table it goes to.
  const std::string report =
      "<ErrorReport>\n<Tags>T</Tags>\n<ErrCode>E</ErrCode>\n<Description>D</Description>\n"
      "</ErrorReport>\n";
  ASSERT_TRUE(
      ReadKind("X901A", "a.xml",
               "<X901AMsg>\n<Type>AB123</Type>\n<MsgID>V1</MsgID>\n<Response>\n" + report + report +
                   "<DetailSection>\n<ItemNumber>1</ItemNumber>\n<GoodsItemNumber>7</GoodsItemNumber>\n" +
                   report + "</DetailSection>\n</Response>\n</X901AMsg>\n")
          .Read);
  // The two reports before the section are numbered 1 and 2.
  EXPECT_EQ(Rows("Select `SEQ` From `X901A2nd` Order By `SEQ`"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Rows("Select count(*) From `X901A3rd`"), (std::vector<std::string>{"2"}));
  // Inside a section the numbering starts again at 1, and the row also carries the section's item
  // number and goods item number.
  EXPECT_EQ(Rows("Select `ItemNo`, `GoodsItemNo`, `SEQ`, `Tags` From `X901A5th`"),
            (std::vector<std::string>{"1|7|1|T"}));
  EXPECT_EQ(Rows("Select `ItemNo`, `GoodsItemNo` From `X901A4th`"), (std::vector<std::string>{"1|7"}));
  // A five-letter application type unknown to X901_4 answers an X501.
  EXPECT_EQ(Rows("Select `OMode`, `XMode` From `X001Base`"), (std::vector<std::string>{"X501|901A"}));

  // This reply has no MsgID and matches no send-log row, so its history row falls back to X401 as
  // the kind answered.
  ASSERT_TRUE(
      ReadKind("X902A", "b.xml", "<X902AMsg>\n<AppNo>N1</AppNo>\n<PNo>P</PNo>\n<No>N1</No>\n</X902AMsg>\n")
          .Read);
  EXPECT_EQ(Rows("Select `OMode`, `XMode` From `X001Base` Where `XMode` = '902A'"),
            (std::vector<std::string>{"X401|902A"}));
}

// An acknowledgement is dated by its message date and time and logs an
// unknown proposal under the insurance kind.
TEST_P(CheckReplyKindsTest, InsuranceAcknowledgement) {
  // SendDate and SendTime come from two separate elements here, unlike the format error, whose
  // single creation time holds both.
  AppRows("XS01", "XS01Msg",
          {{"MsgID", "MsgID"}, {"MessageDate", "Date"}, {"Ack", "Ack"}, {"MessageTime", "Time"}});
  ASSERT_TRUE(
      ReadKind(
          "XS01", "k.xml",
          "<XS01Msg>\n<MsgID>INS1</MsgID>\n<Date>2024-07-08</Date>\n<Ack>OK</Ack>\n<Time>10:11:12</Time>\n"
          "</XS01Msg>\n")
          .Read);
  // The reply has no element for IsXMLEDI, so its X is set by the reading. The file is kept by
  // bare name here, whereas X903Base keeps the whole path.
  EXPECT_EQ(Rows("Select `MsgID`, `Ack`, `IsXMLEDI`, `XMLFileName` From `XS01Base`"),
            (std::vector<std::string>{"INS1|OK|X|k.xml"}));
  EXPECT_EQ(Rows("Select `XMode`, `RXMode`, `SendDate`, `SendTime` From `X000Base`"),
            (std::vector<std::string>{"保單|XS01|2024/07/08|10:11:12"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, CheckReplyKindsTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
