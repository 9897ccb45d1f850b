/*
 * Feeds reply XML to the single-window readers against a real database engine and checks what they
 * store, log, write back and file. A test writes its reply into in/, hands it to a reader together
 * with the fixture's reading settings, and then queries the tables; a reply that was read has
 * moved to archive/, a failed one still lies in in/. The send log X000Base links a reply to the
 * message it answers, so most tests insert its row before reading. The serial number counter
 * outlives a test and is therefore reset around each one. Time and text parsing is checked first,
 * without a database.
 */
#include "edi/singlewindow/replies/SingleWindowReaders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyTestSupport.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

TDateTime DayOf(int year, int month, int day) { return EncodeDate(year, month, day); }
TDateTime TimeOfDay(int hour, int minute, int second) { return EncodeTime(hour, minute, second, 0); }

// The name's UTC stamp is moved eight hours ahead, so 08:30:15 becomes 16:30:15. Without a usable
// stamp the passed file time comes back: no stamp at all, T and Z swapped, or month 13.
TEST(ReplyTimeTest, ReceiveTimeFromTheFileName) {
  const TDateTime fileTime = DayOf(2020, 5, 5);
  const struct {
    const char* Path;
    TDateTime Expected;
  } cases[] = {
      // Universal time: eight hours later it is the next day here.
      {"/in/NX102_20240131T163015Z.xml", DayOf(2024, 2, 1) + TimeOfDay(0, 30, 15)},
      {"/in/NX102_20240131T083015Z.xml", DayOf(2024, 1, 31) + TimeOfDay(16, 30, 15)},
      {"/in/NX102.xml", fileTime},
      {"/in/NX102_20240131Z163015T.xml", fileTime},
      {"/in/NX102_20241331T163015Z.xml", fileTime},
      // A folder's "_20" is examined first; what follows it does not read.
      {"/in_2024x/NX102_20240131T163015Z.xml", fileTime},
  };
  // The values count in days, so a tolerance of 1e-9 is less than a tenth of a millisecond: it
  // absorbs floating-point rounding but no wrong second.
  for (const auto& c : cases) EXPECT_NEAR(ReceiveTimeFromName(c.Path, fileTime), c.Expected, 1e-9) << c.Path;
}

TEST(ReplyTimeTest, ElementTexts) {
  // A midnight time splits to 0, which ReplyTimeOf cannot tell from a missing time; hence the
  // receive time's 10:20:30 ends up on the issue date.
  const ReplyDateTime issue = SplitReplyDateTime("2024-01-31T00:00:00");
  EXPECT_EQ(issue.Date, DayOf(2024, 1, 31));
  EXPECT_EQ(issue.Time, 0);
  // An issue time of 0 takes the receive time's time of day.
  EXPECT_NEAR(ReplyTimeOf(issue, DayOf(2024, 2, 3) + TimeOfDay(10, 20, 30)),
              DayOf(2024, 1, 31) + TimeOfDay(10, 20, 30), 1e-9);
  EXPECT_NEAR(SplitReplyDateTime("2024-01-31T23:59:58").Whole(), DayOf(2024, 1, 31) + TimeOfDay(23, 59, 58),
              1e-9);
  // With no issue date either, the receive time is returned unchanged.
  EXPECT_EQ(ReplyTimeOf({}, 5.25), 5.25);
  // A date counts as whole only without a time part: even T00:00:00 makes the result 0, while the
  // compact and the slashed forms are both read.
  EXPECT_EQ(WholeReplyDate("2024-12-31T00:00:00"), 0);
  EXPECT_EQ(WholeReplyDate("20241231"), DayOf(2024, 12, 31));
  EXPECT_EQ(WholeReplyDate("2024/12/31"), DayOf(2024, 12, 31));
  // Surrounding blanks are ignored, but one stray character spoils the number: "1a" gives 0 and
  // not 1.
  EXPECT_EQ(ReplySequence(" 12 "), 12);
  EXPECT_EQ(ReplySequence("1a"), 0);
  std::string c1, c2;
  // The first two lines go to the two outputs; the 300 characters of the third line show up in
  // neither.
  SplitReplyContent("A\nB\n" + std::string(300, 'C'), c1, c2);
  EXPECT_EQ(c1, "A");
  EXPECT_EQ(c2, "B");
}

// Gives each test a database holding the basic reply tables, the folders in/, out/ and archive/,
// and a ReplyReading that files into archive/. The engine is the test parameter.
class SingleWindowReadersTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // Serial numbers end up in stored rows that tests compare literally, so the counter has to
    // start from the same point in each test.
    ResetReplySNoCounter();
    // A skip raised in the base SetUp ends just that function; without this check the lines below
    // would go on to use a database that was not set up.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    Global.OPName = "OP1";
    Global.FileMgrHas.SeaAir = true;
    // Just the tables that many tests share; a test of another reply kind creates its own from the
    // same catalogue.
    for (const char* table :
         {"X000Base", "X001Base", "EDIBase", "FileMgr", "DX1021st", "DX2021st", "DX9021st", "DXN9021st",
          "DX9031st", "DX9032nd", "DXM9031st", "DXM9032nd", "DXN9031st", "DXN9032nd"})
      db->CreateTable(*TableCatalogue().Find(table));
    Global.XMLEDIInputPath = Folder() + "in/";
    Global.XMLEDIOutputPath = Folder() + "out/";
    std::filesystem::create_directories(FolderPath() / "in");
    std::filesystem::create_directories(FolderPath() / "out");
    std::filesystem::create_directories(FolderPath() / "archive");
    // Keeps the file name and changes the folder, so in/NX102.xml is filed as archive/NX102.xml.
    // Archived relies on the name staying the same.
    reading.FilingTarget = [this](const std::string& file) {
      return Folder() + "archive/" + file.substr(file.find_last_of('/') + 1);
    };
  }

  // Returns the path to pass to a reader. Filing moves the reply away, so a test that reads the
  // same name twice must call this again before each reading.
  std::string Reply(const std::string& name, const std::string& xml) {
    return WriteFile("in/" + name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xml);
  }
  // Checks both folders, so a reply that was copied but not removed from in/ does not count as
  // filed.
  bool Archived(const std::string& name) {
    return std::filesystem::exists(FolderPath() / "archive" / name) &&
           !std::filesystem::exists(FolderPath() / "in" / name);
  }
  void TearDown() override {
    // Leaves the counter fresh for whatever test runs next in the same process, even one outside
    // this fixture.
    ResetReplySNoCounter();
    DbEngineTest::TearDown();
  }
  void Exec(const std::string& sql) { ExecReplySql(sql); }
  std::vector<std::string> Rows(const std::string& sql) { return ReplyRows(sql); }

  // Belongs to one test's fixture object, so a test may switch WriteBack on without affecting the
  // others.
  ReplyReading reading;
};

// An approved certificate; element names in other letter case are found.
const char* const kCertificateReply =
    "<NX102Msg><AdditionalInformation><StatementCode>S1</StatementCode>"
    "<tw_ProcessNumber>P123</tw_ProcessNumber></AdditionalInformation>"
    "<Status><NameCode>Y</NameCode></Status>"
    "<declaration><IssueDateTime>2024-01-31T10:11:12</IssueDateTime>"
    "<AdditionalInformation><Content>第一行 &amp;#20013;\nsecond\nthird</Content></AdditionalInformation>"
    "<ContactOffice><tw_Name>高雄</tw_Name></ContactOffice>"
    "<GoodsShipment><AdditionalDocument><ID>CERT-9</ID></AdditionalDocument></GoodsShipment>"
    "<PreviousDocument><tw_FunctionalReferenceID>MSG00000000000000001</tw_FunctionalReferenceID></"
    "PreviousDocument>"
    "<tw_Application><tw_TypeCode>A1</tw_TypeCode></tw_Application></declaration></NX102Msg>";

// Follows one approved certificate through all its effects: the reply row, the send log, the log
// of received replies and the filing.
TEST_P(SingleWindowReadersTest, CertificateIsStoredLoggedApprovedAndFiled) {
  // The row stands for the message sent earlier as N101; its MsgID equals the reply's functional
  // reference, which is how the reader finds it.
  Exec("Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`) Values ('MSG00000000000000001', 'Y', 'N101')");
  const std::string file = Reply("NX102_20240131T023015Z.xml", kCertificateReply);
  const ReplyReadResult result = ReadNX102Reply(reading, file);
  EXPECT_TRUE(result.Read) << Big5ToUtf8(result.Error);
  EXPECT_EQ(result.Error, "");
  EXPECT_TRUE(Archived("NX102_20240131T023015Z.xml"));
  // The content is decoded twice: XML parsing turns "&amp;#20013;" into "&#20013;", and the reader
  // turns that into 中. Its first two lines fill Content1 and Content2, and "third" is in neither.
  // The serial number can be compared literally because the receive time comes from the file name
  // and the counter was reset.
  EXPECT_EQ(
      Rows("Select `MsgID`, `SNo`, `XMLType`, `StateCode`, `ProcessNo`, `NameCode`, `Content1`, `Content2`, "
           "`ContactOffice`, `DocumentID`, `AppCode`, `OPName`, `XMLFileName` From `DX1021st`"),
      (std::vector<std::string>{
          "MSG00000000000000001|XA4K301501|NX102|S1|P123|Y|第一行 中|second|高雄|CERT-9|A1|"
          "OP1|NX102_20240131T023015Z.xml"}));
  // Name code Y becomes the result, and the certificate number becomes the description. XMode
  // stays N101, the kind that was sent.
  EXPECT_EQ(Rows("Select `XMode`, `Result`, `Description`, `ProcessNo` From `X000Base`"),
            (std::vector<std::string>{"N101|Y|CERT-9|P123"}));
  // The received reply is logged as N102 beside the kind it answers, under the same serial number
  // as its DX1021st row.
  EXPECT_EQ(Rows("Select `XMode`, `OMode`, `SNo` From `X001Base`"),
            (std::vector<std::string>{"N102|N101|XA4K301501"}));
  // The certificate names no declaration.
  EXPECT_TRUE(Rows("Select * From `EDIBase`").empty());
}

// The data file open in the editors takes the reply's values whatever its
// message field holds.
TEST_P(SingleWindowReadersTest, WriteBackIntoTheOpenFileUnchecked) {
  OpenDataFileD1(Folder());
  // The path and name logged with the sent message tell the reader which data file to write to;
  // here they point at the file just opened.
  Exec(
      "Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`, `DBDFilePath`, `DBDFileName`) Values "
      "('MSG00000000000000001', 'Y', 'N101', '" +
      Folder() + "files/', 'D1')");
  reading.WriteBack = true;
  // One pass with a foreign message ID and one with the reply's own; both must end with the values
  // written.
  for (const char* held : {"ANOTHER0000000000001", "MSG00000000000000001"}) {
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 15700, held));
    ASSERT_TRUE(ReadNX102Reply(reading, Reply("NX102.xml", kCertificateReply)).Read);
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15728), "CERT-9") << held;
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15729), "P123") << held;
    // Empties both fields again, otherwise the second pass would find the first pass's values and
    // succeed without any write.
    for (const int field : {15728, 15729}) ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, ""));
    EXPECT_FALSE(Global.ReplyWriteBackMode);
  }
}

// Covers three failures: a missing table, XML that breaks off, and XML without a declaration. None
// may lose the reply.
TEST_P(SingleWindowReadersTest, FailedReadingIsRolledBackAndTheReplyStays) {
  // Without the head table the reading must fail in the database, after the XML itself has been
  // parsed.
  db->DeleteTable("DX1021st");
  const std::string file = Reply("NX102.xml", kCertificateReply);
  const ReplyReadResult result = ReadNX102Reply(reading, file);
  EXPECT_FALSE(result.Read);
  EXPECT_FALSE(result.Error.empty());
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(file)));
  // No log row may remain of a reading that failed, or the log would show a reply that was not
  // stored.
  EXPECT_TRUE(Rows("Select * From `X001Base`").empty());

  const std::string broken = Reply("NX102b.xml", "<NX102Msg><Declaration>");
  EXPECT_FALSE(ReadNX102Reply(reading, broken).Read);
  // This one is well-formed but has no Declaration element, so it is refused for its content and
  // not by the parser.
  const std::string noDeclaration = Reply("NX102c.xml", "<NX102Msg><Status/></NX102Msg>");
  EXPECT_FALSE(ReadNX102Reply(reading, noDeclaration).Read);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(noDeclaration)));
}

// Builds a permit reply whose message ID contains the name code, for example MSGP0, so that each
// case has its own send-log row and the cases can share one database.
std::string PermitReply(const std::string& nameCode, const std::string& validity) {
  return "<NX202Msg><IssueDateTime>20240131</IssueDateTime><AdditionalDocument><ID>PERMIT-1</ID>"
         "<LPCOExpirationDateTime>" +
         validity + "</LPCOExpirationDateTime></AdditionalDocument><Status><NameCode>" + nameCode +
         "</NameCode></Status><Declaration><PreviousDocument><tw_FunctionalReferenceID>" + "MSGP" + nameCode +
         "</tw_FunctionalReferenceID></PreviousDocument></Declaration></NX202Msg>";
}

// For a permit, 0 approves, while Y and 1 leave the result empty; the permit number is logged as
// the description in each case. The validity "2024-12-31T00:00:00" leaves its column empty because
// a date with a time part is not taken as whole.
TEST_P(SingleWindowReadersTest, PermitApprovalCodeAndWholeDates) {
  const struct {
    const char* NameCode;
    const char* Validity;
    const char* Result;
    const char* ValidityColumn;
  } cases[] = {
      {"0", "2024-12-31T00:00:00", "Y", ""},
      {"Y", "2024/12/31", "", "2024/12/31"},
      {"1", "20241231", "", "2024/12/31"},
  };
  for (const auto& c : cases) {
    const std::string msgId = std::string("MSGP") + c.NameCode;
    ExecReplySql("Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`) Values ('" + msgId +
                 "', 'Y', 'N201')");
    ASSERT_TRUE(ReadNX202Reply(reading, Reply("NX202.xml", PermitReply(c.NameCode, c.Validity))).Read);
    EXPECT_EQ(Rows("Select `Result`, `Description` From `X000Base` Where `MsgID` = '" + msgId + "'"),
              (std::vector<std::string>{std::string(c.Result) + "|PERMIT-1"}))
        << c.NameCode;
    const auto dates =
        Rows("Select `LPCODate`, `IssuedDate` From `DX2021st` Where `MsgID` = '" + msgId + "'");
    ASSERT_EQ(dates.size(), 1u);
    // The row reads "LPCODate|IssuedDate". The first substr keeps the part before the bar, the
    // second its first ten characters, so a time that an engine appends to the date does not
    // matter.
    EXPECT_EQ(dates[0].substr(0, dates[0].find('|')).substr(0, 10), c.ValidityColumn) << c.NameCode;
  }
}

// Builds a reply with two goods items: number 2 with errors A, B and C, and one numbered "x"
// without errors. The notice number N-1 is in each reply, which lets tests see which kinds store
// it.
std::string ItemReply(const std::string& nameCode, const std::string& msgId) {
  return "<Reply><FunctionCode>9</FunctionCode><IssueDateTime>2024-01-31T10:00:00</IssueDateTime>"
         "<AdditionalInformation><tw_NoticeNumber>N-1</tw_NoticeNumber><tw_ProcessNumber>Q-7</"
         "tw_ProcessNumber>"
         "</AdditionalInformation><Status><NameCode>" +
         nameCode +
         "</NameCode></Status><Declaration><ID>EE  1234567890</ID><GoodsShipment>"
         "<GovernmentAgencyGoodsItem><SequenceNumeric>2</SequenceNumeric>"
         "<Error><ValidationCode>A</ValidationCode></Error><Error><ValidationCode>B</ValidationCode></Error>"
         "<Error><ValidationCode>C</ValidationCode></Error></GovernmentAgencyGoodsItem>"
         "<GovernmentAgencyGoodsItem><SequenceNumeric>x</SequenceNumeric></GovernmentAgencyGoodsItem>"
         "</GoodsShipment><PreviousDocument><tw_FunctionalReferenceID>" +
         msgId + "</tw_FunctionalReferenceID></PreviousDocument></Declaration></Reply>";
}

// The same name code means different things by reply kind: 1 approves NX302 but not NX602, and
// NX402 needs YY where NX602 and 302AX take Y.
TEST_P(SingleWindowReadersTest, ItemRepliesApproveByTheirOwnCodes) {
  for (const char* table : {"DX3021st", "DX3022nd", "DX3023rd", "DX4021st", "DX4022nd", "DX4023rd",
                            "DX6021st", "DX6022nd", "DX6023rd"})
    db->CreateTable(*TableCatalogue().Find(table));
  const struct {
    const char* Kind;
    const char* NameCode;
    const char* XMode;
    const char* Result;
  } cases[] = {
      {"NX302", "1", "N301", "Y"}, {"NX602", "1", "N601", ""},   {"NX602", "Y", "N601", "Y"},
      {"NX402", "Y", "N401", ""},  {"NX402", "YY", "N401", "Y"}, {"302AX", "Y", "N3AX", "Y"},
  };
  // Messages are numbered in table order, and the queries after the loop depend on it: M1 is the
  // NX302 case and M4 the NX402 case with Y. Add new cases at the end.
  int n = 0;
  for (const auto& c : cases) {
    const std::string msgId = "M" + std::to_string(++n);
    ExecReplySql("Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`) Values ('" + msgId + "', 'Y', '" +
                 c.XMode + "')");
    const ReplyReadResult result =
        ReadItemReply(c.Kind, reading, Reply("R.xml", ItemReply(c.NameCode, msgId)));
    ASSERT_TRUE(result.Read) << Big5ToUtf8(result.Error);
    EXPECT_EQ(Rows("Select `Result` From `X000Base` Where `MsgID` = '" + msgId + "'"),
              std::vector<std::string>{c.Result})
        << c.Kind << " " << c.NameCode;
  }
  // One row per error, each carrying the number of its goods item.
  EXPECT_EQ(Rows("Select `ItemNo`, `ErrorCode` From `DX3023rd` Where `MsgID` = 'M1' Order By `ErrorCode`"),
            (std::vector<std::string>{"2|A", "2|B", "2|C"}));
  // The item numbered "x" is still stored, with 0 as its number.
  EXPECT_EQ(Rows("Select `ItemNo` From `DX3022nd` Where `MsgID` = 'M1' Order By `ItemNo`"),
            (std::vector<std::string>{"0", "2"}));
  // The process number is kept, but NX402 leaves the notice number empty although the reply
  // contains N-1.
  EXPECT_EQ(Rows("Select `ProcessNo`, `NoticeNo` From `DX4021st` Where `MsgID` = 'M4'"),
            (std::vector<std::string>{"Q-7|"}));
}

// 302DN and NX302 share the table DX3021st, but just 302DN stores the notice number. SEQ runs on
// across messages and kinds: MD gets 1 and 2, and MN continues with 3.
TEST_P(SingleWindowReadersTest, NoticeNumberOfAnInspectionReadTwice) {
  for (const char* table : {"DX3021st", "DX3022nd", "DX3023rd"})
    db->CreateTable(*TableCatalogue().Find(table));
  for (int pass = 0; pass < 2; ++pass)
    ASSERT_TRUE(ReadItemReply("302DN", reading, Reply("R.xml", ItemReply("N", "MD"))).Read);
  ASSERT_TRUE(ReadItemReply("NX302", reading, Reply("R.xml", ItemReply("N", "MN"))).Read);
  EXPECT_EQ(Rows("Select `MsgID`, `SEQ`, `NoticeNo`, `XMLType` From `DX3021st` Order By `SEQ`, `MsgID`"),
            (std::vector<std::string>{"MD|1|N-1|302DN", "MD|2|N-1|302DN", "MN|3||NX302"}));
  // NX302 was read last, yet the row still names 302DN, so NX302 leaves this log alone. The three
  // replies have equal length, as MD and MN are both two letters, so the filed R.xml has the size
  // logged for 302DN. That size is one file's, not a sum over the two passes.
  EXPECT_EQ(Rows("Select `LastMsg`, `RCVBytes` From `EDIBase`"),
            (std::vector<std::string>{
                "302DN|" + std::to_string(std::filesystem::file_size(FolderPath() / "archive" / "R.xml"))}));
}

// A fee notice that names both a message and a declaration, and that carries no payment amount.
const char* const kFeeNotice =
    "<NX902Msg><IssueDateTime>2024-01-31T00:20:00</IssueDateTime><ContactOffice><ID>AB</ID></ContactOffice>"
    "<Declaration><ID>AA  1234567890</ID><Agent><ID>12</ID><tw_SubBoxID>3</tw_SubBoxID></Agent>"
    "<PreviousDocument><tw_FunctionalReferenceID>MSG2</tw_FunctionalReferenceID></PreviousDocument>"
    "<ResponsibleGovernmentAgency><ID>VP</ID></ResponsibleGovernmentAgency></Declaration></NX902Msg>";

// Such a notice is stored twice over, by message in DX9021st and by declaration in DXN9021st, and
// a repeated reading adds rows instead of replacing them.
TEST_P(SingleWindowReadersTest, FeeNoticeOfAMessageAndADeclaration) {
  const std::string text = kFeeNotice;
  for (int reading_ = 0; reading_ < 2; ++reading_)
    ASSERT_TRUE(ReadNX902Reply(reading, Reply("NX902.xml", text)).Read);
  // Box number 123 is the agent's ID 12 followed by the sub-box 3; the missing payment amount is
  // stored as 0.
  EXPECT_EQ(Rows("Select `MsgID`, `DeclNo`, `BoxNo`, `PaymentAmount`, `XMLType` From `DX9021st`"),
            (std::vector<std::string>{"MSG2|AA  1234567890|123|0|NX902", "MSG2|AA  1234567890|123|0|NX902"}));
  EXPECT_EQ(Rows("Select `DeclNo`, `SEQ` From `DXN9021st` Order By `SEQ`"),
            (std::vector<std::string>{"AA  1234567890|1", "AA  1234567890|2"}));
  // No row was inserted for MSG2, so the reader adds one itself, and the second reading reuses it.
  // The sent kind N401 goes with the agency VP in the notice.
  EXPECT_EQ(Rows("Select `MsgID`, `XMode`, `RXMode`, `AppNo` From `X000Base`"),
            (std::vector<std::string>{"MSG2|N401|N902|AA  1234567890"}));
  EXPECT_EQ(Rows("Select `LastMsg`, `Status` From `EDIBase`"), (std::vector<std::string>{"NX902|CT"}));

  // Without its declaration table the notice stays, and the error says why.
  db->DeleteTable("DXN9021st");
  const std::string file = Reply("NX902.xml", text);
  const ReplyReadResult result = ReadNX902Reply(reading, file);
  EXPECT_FALSE(result.Read);
  EXPECT_NE(result.Error.find("DXN9021st"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(file)));
  // Still the two rows from before: the failed reading left none in the message table either, so
  // the two tables stay in step.
  EXPECT_EQ(Rows("Select count(*) From `DX9021st`"), std::vector<std::string>{"2"});
}

// An agency notice from office AB: two statuses of its own, three goods
// items with one status each, and the declaration's content after its own.
std::string AgencyNotice(const std::string& office, const std::string& agencyAndApplication) {
  // Items 1 and 3 repeat their own number as document number; item 2 has "x" there, which must be
  // stored as 0.
  std::string items;
  for (const char* n : {"1", "2", "3"})
    items += std::string("<GovernmentAgencyGoodsItem><SequenceNumeric>") + n +
             "</SequenceNumeric><AdditionalDocument><tw_SequenceNumeric>" + (n[0] == '2' ? "x" : n) +
             "</tw_SequenceNumeric></AdditionalDocument><AdditionalInformation><Content>item " + n +
             "</Content></AdditionalInformation><Status><NameCode>S" + n +
             "</NameCode></Status>"
             "</GovernmentAgencyGoodsItem>";
  // The second Status is empty on purpose, and the declaration's content is wrapped in commas, to
  // show how the readers treat both.
  return "<NX901Msg><IssueDateTime>2024-01-31T10:00:00</IssueDateTime>"
         "<AdditionalInformation><Content>A\nB</Content></AdditionalInformation>"
         "<ContactOffice><ID>" +
         office +
         "</ID></ContactOffice><Status><NameCode>01</NameCode></Status><Status></Status>"
         "<Declaration><AcceptanceDateTime>2024-01-30T09:08:07</AcceptanceDateTime><ID>AA  1234567890</ID>"
         "<AdditionalInformation><Content>,C,</Content><tw_ProcessNumber>PN-5</tw_ProcessNumber>"
         "</AdditionalInformation><GoodsShipment><AdditionalInformation><StatementDescription>remark"
         "</StatementDescription></AdditionalInformation>" +
         items +
         "</GoodsShipment><PreviousDocument><tw_FunctionalReferenceID>MSG9</tw_FunctionalReferenceID>"
         "</PreviousDocument>" +
         agencyAndApplication + "</Declaration></NX901Msg>";
}

// Adds what NX901 needs: its eight tables and the office code table, whose Type column decides how
// a notice is stored and written back.
class AgencyNoticeTest : public SingleWindowReadersTest {
 protected:
  void SetUp() override {
    SingleWindowReadersTest::SetUp();
    // Needed here as well: the return in the parent's SetUp does not stop this one.
    if (IsSkipped()) return;
    for (const char* table :
         {"DX9011st", "DX9012nd", "DX9013rd", "DX9014th", "DXN9011st", "DXN9012nd", "DXN9013rd", "DXN9014th"})
      db->CreateTable(*TableCatalogue().Find(table));
    // Built by hand with the two columns these tests fill, unlike the reply tables, which come
    // from the catalogue.
    TableDef offices;
    offices.Name = "VYR48";
    offices.Field("Code", FieldKind::String, 8).Field("Type", FieldKind::String, 8);
    db->CreateTable(offices);
    Exec(
        "Insert Into `VYR48` (`Code`, `Type`) Values ('F1', 'NX101'), ('P1', 'NX201'), ('Q1', 'NX401'), "
        "('D1', 'NX3DN'), ('E1', 'NX5105')");
  }
  // Gives the count as text, so it is compared with strings such as "6".
  std::string Count(const std::string& table) { return Rows("Select Count(*) From `" + table + "`").at(0); }
};

// Types NX401 and unlisted offices lead to the message tables and the send log; types NX3DN and
// NX5105 lead to the declaration tables and EDIBase. A notice goes to one side, not both.
TEST_P(AgencyNoticeTest, OfficeTypeChoosesMessageOrDeclarationTables) {
  const struct {
    const char* Office;
    const char* Agency;
    bool ByMessage;
    const char* XMode;
  } cases[] = {
      // An office the code table does not list is a permit office.
      {"ZZ", "<ResponsibleGovernmentAgency><ID>VP</ID></ResponsibleGovernmentAgency>", true, "N401"},
      // Without an agency the send-log row has no sent kind.
      {"Q1", "", true, ""},
      {"D1", "", false, nullptr},
      {"E1", "", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Office);
    // Each case counts rows from zero, so the tables that are counted are emptied first; the
    // detail tables are not looked at here.
    for (const char* table : {"DX9011st", "DXN9011st", "X000Base", "X001Base", "EDIBase"})
      Exec(std::string("Delete From `") + table + "`");
    const ReplyReadResult result =
        ReadNX901Reply(reading, Reply("NX901.xml", AgencyNotice(c.Office, c.Agency)));
    ASSERT_TRUE(result.Read) << Big5ToUtf8(result.Error);
    EXPECT_TRUE(Archived("NX901.xml"));
    EXPECT_EQ(Count("DX9011st"), c.ByMessage ? "1" : "0");
    EXPECT_EQ(Count("DXN9011st"), c.ByMessage ? "0" : "1");
    EXPECT_EQ(Count("EDIBase"), c.ByMessage ? "0" : "1");
    // XMode may be used just in this branch: it is null for the declaration cases, and building a
    // std::string from null is undefined.
    if (c.ByMessage)
      EXPECT_EQ(Rows("Select `XMode`, `RXMode`, `AppNo`, `ProcessNo` From `X000Base`"),
                (std::vector<std::string>{std::string(c.XMode) + "|N901|AA  1234567890|PN-5"}));
    else
      EXPECT_EQ(Count("X000Base"), "0");
  }
}

// Traces one notice from a certificate office through its head row, statuses, items and item
// statuses, then reads it again.
TEST_P(AgencyNoticeTest, StatusesItemsAndContentOfAMessageNotice) {
  Exec(
      "Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`, `ProcessNo`) Values ('MSG9', 'Y', 'N101', "
      "'OLD')");
  ASSERT_TRUE(ReadNX901Reply(reading, Reply("NX901.xml", AgencyNotice("F1", ""))).Read);
  // Unlike the certificate's content, this one is joined on a single line: "A\nB" and ",C," become
  // "A B C", without the outer commas, and Content2 stays empty. The accept date is just tested
  // for presence, so its format in each engine does not matter.
  EXPECT_EQ(Rows("Select `DeclNo`, `Content1`, `Content2`, `Remarks`, `ProcessNo`, `AcceptDate` Is Not Null, "
                 "`XMLType` From `DX9011st`"),
            (std::vector<std::string>{"AA  1234567890|A B C||remark|PN-5|1|NX901"}));
  // The empty Status element gives a row too, with an empty name code.
  EXPECT_EQ(Rows("Select `NameCode` From `DX9012nd` Order By `NameCode`"),
            (std::vector<std::string>{"", "01"}));
  // The "x" of item 2 has become document number 0, and the item itself is kept.
  EXPECT_EQ(Rows("Select `ItemNo`, `DOCItemNo`, `Content1` From `DX9013rd` Order By `ItemNo`"),
            (std::vector<std::string>{"1|1|item 1", "2|0|item 2", "3|3|item 3"}));
  EXPECT_EQ(Rows("Select `ItemNo`, `DOCItemNo`, `NameCode` From `DX9014th` Order By `ItemNo`"),
            (std::vector<std::string>{"1|1|S1", "2|0|S2", "3|3|S3"}));
  // The process number replaces the one logged, whatever the sent kind.
  EXPECT_EQ(Rows("Select `ProcessNo` From `X000Base`"), std::vector<std::string>{"PN-5"});
  // A second reading keeps the first.
  ASSERT_TRUE(ReadNX901Reply(reading, Reply("NX901.xml", AgencyNotice("F1", ""))).Read);
  // Each reading gets a serial number of its own, so the three item statuses are stored twice
  // under two numbers, six rows in all.
  EXPECT_EQ(Rows("Select Count(Distinct `SNo`) From `DX9014th`"), std::vector<std::string>{"2"});
  EXPECT_EQ(Count("DX9014th"), "6");
}

// A row the database refuses is left out; the rest of the reading is stored
// and the notice filed.
TEST_P(AgencyNoticeTest, RefusedRowIsLeftOutAndTheReadingGoesOn) {
  // The index makes the database itself refuse a repeated name code within one reading.
  Exec("Create Unique Index `OneStatus` On `DX9014th` (`MsgID`, `SNo`, `NameCode`)");
  std::string text = AgencyNotice("F1", "");
  // Turns the item statuses S1, S2, S3 into S1 three times, so items 2 and 3 now collide with item
  // 1.
  for (const char* code : {"S2", "S3"}) text.replace(text.find(code), 2, "S1");
  const ReplyReadResult result = ReadNX901Reply(reading, Reply("NX901.xml", text));
  ASSERT_TRUE(result.Read) << Big5ToUtf8(result.Error);
  EXPECT_TRUE(Archived("NX901.xml"));
  EXPECT_EQ(Rows("Select `ItemNo`, `NameCode` From `DX9014th`"), std::vector<std::string>{"1|S1"});
  // The refused statuses do not take their items along: all three item rows are stored.
  EXPECT_EQ(Count("DX9013rd"), "3");
  EXPECT_EQ(Count("X001Base"), "1");
}

// For a declaration notice the readings are told apart by SEQ, which must be the same in the head
// table and its three detail tables.
TEST_P(AgencyNoticeTest, DeclarationNoticeReadTwice) {
  const std::string text = AgencyNotice("D1", "");
  for (int pass = 0; pass < 2; ++pass) ASSERT_TRUE(ReadNX901Reply(reading, Reply("NX901.xml", text)).Read);
  for (const char* table : {"DXN9011st", "DXN9012nd", "DXN9013rd", "DXN9014th"})
    EXPECT_EQ(Rows(std::string("Select Distinct `SEQ` From `") + table + "` Order By `SEQ`"),
              (std::vector<std::string>{"1", "2"}))
        << table;
  // Three item statuses in each of two readings.
  EXPECT_EQ(Count("DXN9014th"), "6");
  // The message ID is kept in the row even though the notice is stored by declaration.
  EXPECT_EQ(Rows("Select `MsgID`, `Content1` From `DXN9011st` Where `SEQ` = 2"),
            (std::vector<std::string>{"MSG9|A B C"}));
  // The single row holds the size of one notice, so a second reading does not add its bytes to the
  // first.
  EXPECT_EQ(Rows("Select `LastMsg`, `RCVBytes` From `EDIBase`"),
            (std::vector<std::string>{"NX901|" + std::to_string(std::filesystem::file_size(
                                                     FolderPath() / "archive" / "NX901.xml"))}));

  // Without its head table the notice stays, and the error names the table.
  db->DeleteTable("DXN9011st");
  const std::string file = Reply("NX901.xml", text);
  const ReplyReadResult result = ReadNX901Reply(reading, file);
  EXPECT_FALSE(result.Read);
  EXPECT_NE(result.Error.find("DXN9011st"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(file)));
}

// The office type picks the field that takes the process number. For the permit office P1 the
// application type decides as well: 2 leads to field 15110, 7 to field 15729. An unlisted office
// writes nothing back, although its notice is stored.
TEST_P(AgencyNoticeTest, ProcessNumberWrittenBackByOfficeTypeIntoTheOpenFile) {
  OpenDataFileD1(Folder());
  Exec(
      "Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`, `DBDFilePath`, `DBDFileName`) Values ('MSG9', "
      "'Y', "
      "'N101', '" +
      Folder() + "files/', 'D1')");
  reading.WriteBack = true;
  const struct {
    const char* Office;
    const char* Application;
    int CheckField;
    int Field;  // 0: nothing is written
  } cases[] = {
      {"F1", "", 15700, 15729}, {"P1", "2", 15118, 15110}, {"P1", "7", 15700, 15729},
      {"Q1", "", 15438, 15454}, {"ZZ", "", 15700, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Office) + c.Application);
    const std::string application =
        std::string("<tw_Application><tw_TypeCode>") + c.Application + "</tw_TypeCode></tw_Application>";
    // Runs each case with a foreign message ID in the check field and then with the right one.
    for (const char* held : {"OTHER", "MSG9"}) {
      // All three possible targets are emptied, so a value in the wrong field, or one left from
      // the previous case, is noticed below.
      for (const int field : {15729, 15110, 15454})
        ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, ""));
      ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, c.CheckField, held));
      ASSERT_TRUE(ReadNX901Reply(reading, Reply("NX901.xml", AgencyNotice(c.Office, application))).Read);
      // The open file is written whatever its message field holds.
      const bool ours = c.Field > 0;
      // Looks at all three fields: the chosen one must hold PN-5 and the others must have stayed
      // empty.
      for (const int field : {15729, 15110, 15454})
        EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, field), ours && field == c.Field ? "PN-5" : "")
            << held << " " << field;
      EXPECT_FALSE(Global.ReplyWriteBackMode);
    }
  }
}

// A fixture derived from another is a suite of its own and needs its own list of engines; the
// parent's tests are not run again through it.
INSTANTIATE_TEST_SUITE_P(Engines, AgencyNoticeTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

// Builds a format error reply with two errors, the second without content. The caller supplies the
// reference to the sent message and the declaration's ID element, or "" for a declaration without
// a number.
std::string FormatError(const std::string& previous, const std::string& declId) {
  return "<NX903Msg><FunctionalReferenceID>R1</FunctionalReferenceID>"
         "<IssueDateTime>2024-01-31T10:00:00</IssueDateTime>"
         "<Error><ValidationCode>E1</ValidationCode><AdditionalInformation><Content>bad</Content>"
         "</AdditionalInformation></Error><Error><ValidationCode>E2</ValidationCode></Error>"
         "<Declaration>" +
         declId + "<GoodsShipment><GovernmentAgencyGoodsItem><PreviousDocument>" + previous +
         "</PreviousDocument></GovernmentAgencyGoodsItem></GoodsShipment></Declaration></NX903Msg>";
}

// The reply names the sent message by its unique ID and has no declaration number, so the number
// has to come from the file that was sent.
TEST_P(SingleWindowReadersTest, FormatErrorByUniqueIDWithTheDeclarationFromTheSentFile) {
  const std::string uuid = "U2345678901234567890";
  // The sent file is named by its type code and message ID. Its XML is not well-formed, as Msg is
  // not closed, so the ID has to be found in the text without parsing the whole.
  WriteFile("out/NX5105." + uuid, "<?xml?>\n<Msg>\n <X/>\n  <ID>BB  1234567890</ID>\n");
  // Result Y marks the message as already approved, which is what keeps its description empty
  // further down.
  Exec("Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`, `Result`) Values ('" + uuid +
       "', 'Y', '5105', 'Y')");
  const std::string previous =
      "<tw_UniversallyUniqueID>" + uuid + "</tw_UniversallyUniqueID><TypeCode>NX5105</TypeCode>";
  for (int pass = 0; pass < 2; ++pass)
    ASSERT_TRUE(ReadNX903Reply(reading, Reply("NX903.xml", FormatError(previous, ""))).Read);
  EXPECT_EQ(Rows("Select `MsgID`, `DeclNo`, `TypeCode` From `DX9031st`"),
            (std::vector<std::string>{uuid + "|BB  1234567890|NX5105", uuid + "|BB  1234567890|NX5105"}));
  // Ordering by serial number first keeps each reading's pair of errors together.
  EXPECT_EQ(Rows("Select `ErrorCode`, `Content1` From `DX9032nd` Order By `SNo`, `ErrorCode`"),
            (std::vector<std::string>{"E1|bad", "E2|", "E1|bad", "E2|"}));
  // The DXM table numbers the readings of a message, the DXN table those of a declaration; here
  // both count 1 and 2.
  EXPECT_EQ(Rows("Select `SEQ`, `OrgXMLType` From `DXM9031st` Order By `SEQ`"),
            (std::vector<std::string>{"1|NX5105", "2|NX5105"}));
  EXPECT_EQ(Rows("Select `SEQ`, `MsgID` From `DXN9031st` Order By `SEQ`"),
            (std::vector<std::string>{"1|" + uuid, "2|" + uuid}));
  // Approved messages keep their description.
  EXPECT_EQ(Rows("Select `Description` From `X000Base`"), (std::vector<std::string>{""}));
  EXPECT_EQ(Rows("Select `LastMsg`, `RCVBytes` > 0 From `EDIBase`"), (std::vector<std::string>{"NX903|1"}));
}

// A reference that leads out of the sent folder gives no declaration number. The reading still
// succeeds, but stores nothing by declaration.
TEST_P(SingleWindowReadersTest, FormatErrorNeverReadsAFileOutsideTheSentFolder) {
  // Contains an ID line like that of a sent file, so a number taken from it would show up as a row
  // in DXN9031st.
  WriteFile("secret", "a\nb\n<ID>CC  1234567890</ID>\n");
  Exec("Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`) Values ('M3', 'Y', 'N101')");
  const std::string previous =
      "<tw_FunctionalReferenceID>../../secret</tw_FunctionalReferenceID><TypeCode>NX5105</TypeCode>";
  ASSERT_TRUE(ReadNX903Reply(reading, Reply("NX903.xml", FormatError(previous, ""))).Read);
  EXPECT_TRUE(Rows("Select * From `DXN9031st`").empty());
  // A 36-character unique ID names no message.
  const std::string longId = "<tw_UniversallyUniqueID>" + std::string(36, 'u') + "</tw_UniversallyUniqueID>";
  ASSERT_TRUE(
      ReadNX903Reply(reading, Reply("NX903.xml", FormatError(longId, "<ID>DD  1234567890</ID>"))).Read);
  // The declaration comes from the reply itself this time, and the row has an empty message ID.
  EXPECT_EQ(Rows("Select `DeclNo`, `MsgID` From `DXN9031st`"), (std::vector<std::string>{"DD  1234567890|"}));
  // Two replies were read but one row is stored: the second has no message to be stored under.
  EXPECT_EQ(Rows("Select count(*) From `DX9031st`"), (std::vector<std::string>{"1"}));
}

// Runs each test of the suite once per engine; EngineName supplies the suffix that tells the runs
// apart in the results.
INSTANTIATE_TEST_SUITE_P(Engines, SingleWindowReadersTest, ::testing::Values("SQLite", "MariaDB"),
                         EngineName);

}  // namespace
}  // namespace vyr::test
