#include "edi/singlewindow/replies/TradeReplies.h"

#include <gtest/gtest.h>

#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/replies/TradeReplyFixture.h"
#include "edi/singlewindow/replies/TradeReplyReaders.h"
#include "formats/datafile/WorkTables.h"
#include "platform/system/DateTime.h"

namespace vyr::test {
namespace {

TEST(TradeReplyLinesTest, TaggedValuesAcrossLines) {
  const std::vector<std::string> lines = {"<A>one",  "two</A>", "<B> x </B>",
                                          "<C></C>", "<D>open", "<E>last</E>"};
  const struct {
    std::size_t Line;
    const char* Name;
    bool Found;
    const char* Value;
  } cases[] = {
      {0, "A", true, "one two"}, {2, "B", true, "x"}, {3, "C", false, ""},
      {4, "D", false, ""},       {5, "E", false, ""}, {1, "A", false, ""},
  };
  for (const auto& c : cases) {
    std::string value;
    EXPECT_EQ(ReadTaggedValue(lines, c.Line, c.Name, value), c.Found) << c.Name;
    EXPECT_EQ(value, c.Value) << c.Name;
  }
}

TEST(TradeReplyLinesTest, EncodingFromTheDeclarationOrTheFormatErrorRoot) {
  const struct {
    std::vector<std::string> Lines;
    bool Utf8;
  } cases[] = {
      {{"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<X102Msg/>"}, true},
      {{"<?xml version=\"1.0\" encoding=\"Big5\"?>", "<X903Msg/>"}, false},
      {{"<?xml version=\"1.0\"?>", "<X903Msg/>"}, true},
      {{"<?xml version=\"1.0\"?>", "<X102Msg/>"}, false},
      {{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<X903Msg/>"}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsUTF8Reply(c.Lines), c.Utf8) << c.Lines[0];
}

using TradeReplyServicesTest = TradeReplyTest;

// A reply leaves a row of the kind it answers as it is, takes over the row
// of a number logged under another kind, inserts one for a message the log
// does not hold, and writes none for an empty message ID.
TEST_P(TradeReplyServicesTest, ReplyLogRowsByTheKindAnswered) {
  Exec(
      "Insert Into `X000Base` (`MsgID`, `XMode`, `AppNo`) Values ('M301', 'X301', 'A1'), ('M201', 'X201', "
      "'A0')");
  const TDateTime replyTime = EncodeDate(2024, 1, 31) + EncodeTime(16, 30, 15, 0);
  LogTradeReply("", "M301", "A2", replyTime, "X201", "X902", "S1");
  LogTradeReply("", "MNEW", "A3", replyTime, "X201", "X902", "S2");
  LogTradeReply("", "", "A4", replyTime, "X801", "X802", "S3");
  LogTradeReply("", "M201", "A5", replyTime, "X201", "X902", "S4");
  EXPECT_EQ(
      Rows("Select `MsgID`, `XMode`, `RXMode`, `AppNo`, `IsXMLEDI`, `SendDate`, `SendTime` From `X000Base` "
           "Order By `MsgID`"),
      (std::vector<std::string>{"M201|X201||A0|||", "M301|X201|X902|A2||2024/01/31|16:30:15",
                                "MNEW|X201|X902|A3|X|2024/01/31|16:30:15"}));
  EXPECT_EQ(Rows("Select `MsgID` From `X000Base` Where `LastRCVTime` Is Not Null Order By `MsgID`"),
            (std::vector<std::string>{"M301", "MNEW"}));
  // The history has the reply's own date and time.
  EXPECT_EQ(Rows("Select `MsgID`, `XMode`, `OMode`, `SNo`, `RDate`, `RTime` From `X001Base` Order By `SNo`"),
            (std::vector<std::string>{
                "M301|X902|X201|S1|2024/01/31|16:30:15", "MNEW|X902|X201|S2|2024/01/31|16:30:15",
                "|X802|X801|S3|2024/01/31|16:30:15", "M201|X902|X201|S4|2024/01/31|16:30:15"}));
}

TEST_P(TradeReplyServicesTest, NoticeDescriptionsNeverReplaceAnApprovedMessages) {
  Exec(
      "Insert Into `X000Base` (`MsgID`, `XMode`, `Result`) Values ('M1', 'X101', 'Y'), ('M2', 'X101', 'YY'), "
      "('M3', 'X101', 'N'), ('M4', 'X101', NULL)");
  for (const char* msgId : {"M1", "M2", "M3", "M4"}) {
    UpdateX000BaseColumn("", "Description", msgId, "notice(X901)");
    UpdateX000BaseColumnUnlessApproved("", "ProcessNo", msgId, "P");
  }
  UpdateX000BaseColumnUnlessApproved("", "Compare", "M2", "Z");
  EXPECT_EQ(Rows("Select `MsgID`, `Description`, `ProcessNo` From `X000Base` Order By `MsgID`"),
            (std::vector<std::string>{"M1||P", "M2||P", "M3|notice(X901)|P", "M4|notice(X901)|P"}));
  // A plain text and the second form keep only "Y".
  for (const char* msgId : {"M1", "M2"}) UpdateX000BaseColumnUnlessApproved("", "Description", msgId, "text");
  UpdateX000BaseColumn("", "Description", "M1", "C-1");
  EXPECT_EQ(Rows("Select `Description` From `X000Base` Where `MsgID` In ('M1', 'M2') Order By `MsgID`"),
            (std::vector<std::string>{"C-1", "text"}));
  // A column the log lacks is left alone.
  UpdateX000BaseColumn("", "NoSuchColumn", "M1", "x");
}

// A reply finds its data file through the one log row of its message; in
// debug mode a miss says whether the row lacks the file or how many rows
// hold the number (the message ID keys the log: none or one).
TEST_P(TradeReplyServicesTest, DataFileOfAMessageAndWhyItIsMissing) {
  Exec(
      "Insert Into `X000Base` (`MsgID`, `XMode`, `DBDFilePath`, `DBDFileName`) Values ('M1', 'X101', '/d/', "
      "'A.DBD'), ('M2', 'X101', '', '')");
  Global.VYRDebugMode = true;
  const struct {
    const char* MsgID;
    bool Found;
    const char* Message;  // "" none
  } cases[] = {
      {"M1", true, ""},
      {"M2", false, "在 X000Base MsgID (M2) 的 DBD 檔名或資料夾為空白!"},
      {"M9", false, "在 X000Base MsgID (M9) 的筆數有 0 個 !"},
  };
  for (const auto& c : cases) {
    const std::size_t shown = ui->Texts().size();
    std::string folder, name;
    EXPECT_EQ(FindMessageDataFile("", c.MsgID, folder, name), c.Found) << c.MsgID;
    const auto texts = ui->Texts();
    if (*c.Message) {
      ASSERT_EQ(texts.size(), shown + 1) << c.MsgID;
      EXPECT_EQ(texts.back(), c.Message);
    } else {
      EXPECT_EQ(texts.size(), shown) << c.MsgID;
      EXPECT_EQ(folder + name, "/d/A.DBD");
    }
  }
  Global.VYRDebugMode = false;
}

// A value the reply lacks is named by its kind and its element path, one
// level a line; a data file not found is explained only in debug mode.
TEST_P(TradeReplyServicesTest, MissingValueAndDataFileMessages) {
  Global.XMLWorkArea.assign(2, TXMLWorkArea());
  Global.XMLWorkArea[1].Level1 = "X102MSG";
  Global.XMLWorkArea[1].Level2 = "MSGID";
  Global.XMLWorkArea[1].LevelCount = 2;
  EXPECT_FALSE(CheckReplyValues("X102", {1, -1}));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "X102\r\nX102MSG\r\nMSGID\r\n\r\n找不到資料 !");

  Exec("Insert Into `X000Base` (`MsgID`, `XMode`) Values ('M1', 'X101')");
  std::string folder, name;
  for (const bool debug : {false, true}) {
    Global.VYRDebugMode = debug;
    for (const char* msgId : {"M1", "M2"}) EXPECT_FALSE(FindMessageDataFile("", msgId, folder, name));
  }
  Global.VYRDebugMode = false;
  EXPECT_EQ(ui->Texts(),
            (std::vector<std::string>{ui->Texts()[0], "在 X000Base MsgID (M1) 的 DBD 檔名或資料夾為空白!",
                                      "在 X000Base MsgID (M2) 的筆數有 0 個 !"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, TradeReplyServicesTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

class CertificateReplyTest : public TradeReplyTest {
 protected:
  ReplyReadResult Read(const std::string& name, const std::string& xml) {
    return ReadKind("X102", name, xml);
  }
};

TEST_P(CertificateReplyTest, StoredLoggedJudgedAndFiled) {
  CertificateRows();
  Exec("Insert Into `X000Base` (`MsgID`, `XMode`) Values ('MSG1', 'X101'), ('MSG2', 'X101')");
  const struct {
    const char* MsgID;
    const char* Result;
    const char* Error;
    const char* CertificateNo;
    const char* LogRow;
  } cases[] = {
      {"MSG1", "Y", "", "C-1", "MSG1|Y|C-1|P1|Y"},
      // A refusal's error text is replaced by the certificate number.
      {"MSG2", "N", "4", "C-2", "MSG2|N|C-2|P1|Y"},
  };
  for (const auto& c : cases) {
    const ReplyReadResult result =
        Read(std::string(c.MsgID) + ".xml",
             Certificate(c.MsgID, c.Result, c.Error, c.CertificateNo, "9999-12-31"));
    EXPECT_TRUE(result.Read) << Big5ToUtf8(result.Error);
    EXPECT_TRUE(InBackup(std::string(c.MsgID) + ".xml"));
    EXPECT_EQ(Rows("Select `MsgID`, `Result`, `Description`, `ProcessNo`, `Compare` From `X000Base` Where "
                   "`MsgID` = '" +
                   std::string(c.MsgID) + "'"),
              (std::vector<std::string>{c.LogRow}));
  }
  EXPECT_EQ(Rows("Select `MsgID`, `CertificateNo`, `ValidationCode`, `IsXMLEDI`, `OPName`, `AppDate`, "
                 "`XMLFileName`, length(`SNo`) From `X102Base` Order By `MsgID`"),
            (std::vector<std::string>{"MSG1|C-1|V1|X|OP1||MSG1.xml|10", "MSG2|C-2|V1|X|OP1||MSG2.xml|10"}));
  EXPECT_EQ(Rows("Select `XMLFilePath` From `X102Base` Where `MsgID` = 'MSG1'"),
            (std::vector<std::string>{Big5ToUtf8(Folder()) + "ask/Backup/"}));
  EXPECT_EQ(Rows("Select `MsgID`, `XMode`, `OMode` From `X001Base` Order By `MsgID`"),
            (std::vector<std::string>{"MSG1|X102|X101", "MSG2|X102|X101"}));
}

// Read means stored: a missing value, a table that fails or an XMLApp name
// that is no column leaves the reply where it is, with nothing stored.
TEST_P(CertificateReplyTest, FailedReadingsStoreNothingAndLeaveTheReply) {
  CertificateRows();
  EXPECT_FALSE(Read("a.xml", Certificate("M1", "Y", "", "")).Read);
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_TRUE(Waiting("a.xml"));

  db->DeleteTable("X001Base");
  const ReplyReadResult failed = Read("b.xml", Certificate("M1", "Y", "", "C-1"));
  EXPECT_FALSE(failed.Read);
  EXPECT_FALSE(failed.Error.empty());
  EXPECT_TRUE(Waiting("b.xml"));
  EXPECT_TRUE(Rows("Select * From `X102Base`").empty());
  EXPECT_TRUE(Rows("Select * From `X000Base`").empty());

  db->CreateTable(*TableCatalogue().Find("X001Base"));
  AppRow("X102", "No`Column", "X102Msg", "Result", "", "", 9);
  const ReplyReadResult named = Read("c.xml", Certificate("M1", "Y", "", "C-1"));
  EXPECT_FALSE(named.Read);
  EXPECT_NE(named.Error.find("No`Column"), std::string::npos);
  EXPECT_TRUE(Rows("Select * From `X001Base`").empty());
}

}  // namespace
}  // namespace vyr::test

namespace vyr::test {
namespace {

// Values go back into the open data file only while it holds the message;
// the field map's field wins over the number where the map has the key.
TEST_P(CertificateReplyTest, WriteBackByKeyOrNumberIntoTheCheckedFile) {
  CertificateRows();
  Global.WorkDataPath = Folder() + "work/";
  std::filesystem::create_directories(FolderPath() / "work");
  FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
  Global.WorkFileSlots[0].Folder = Folder() + "files/";
  Global.WorkFileSlots[0].Name = "D1";
  db->CreateTable(*TableCatalogue().Find("XNoMap2"));
  Exec("Insert Into `XNoMap2` (`Mode`, `VYRNo`, `FNo`) Values ('X101', 18, 'E15900')");
  Exec("Insert Into `X000Base` (`MsgID`, `XMode`, `DBDFilePath`, `DBDFileName`) Values ('MSG1', 'X101', '" +
       Big5ToUtf8(Folder()) + "files/', 'D1')");
  for (const char* held : {"OTHER", "MSG1"}) {
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 15700, held));
    ASSERT_TRUE(ReadKind("X102", "c.xml", Certificate("MSG1", "Y", "", "C-1"), true).Read);
    const bool ours = std::string(held) == "MSG1";
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15900), ours ? "C-1" : "") << held;
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15728), "") << held;
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15729), ours ? "P1" : "") << held;
    EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15772), ours ? "V1" : "") << held;
    EXPECT_FALSE(Global.ReplyWriteBackMode);
  }
  // Without the switch nothing is written.
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 15729, ""));
  ASSERT_TRUE(ReadKind("X102", "d.xml", Certificate("MSG1", "Y", "", "C-1")).Read);
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 15729), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, CertificateReplyTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
