/*
 * Checks how a reply is recorded: its serial number, its row in the send log X000Base and in the
 * history X001Base, the declaration's record in EDIBase and FileMgr, and the filing of the reply
 * file. The database tests run on each engine and compare whole rows as text joined by bars. The
 * serial counter outlives a single call, so tests that depend on it reset it first; the user and
 * engine mode come from Global.
 */
#include "edi/singlewindow/replies/ReplyLog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "edi/singlewindow/replies/ReplyTestSupport.h"
#include "edi/singlewindow/sender/MessageIDs.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

// A TDateTime counts days with the time as a fraction, so date and time simply add up.
TDateTime At(int year, int month, int day, int hour, int minute, int second) {
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
}

struct SNoCase {
  TDateTime Time;
  const char* Expected;  // without the two serial digits
};

// Year, month, day and hour take one character each, A to Z and then digits from 0; minutes and
// seconds follow as plain digits. 31 March 2028, 12:30:15 gives 1 (2028 is two past Z, 2026), C, 4
// (day 31), M (hour 12, as hour 0 is A) and 3015.
TEST(ReplySNoTest, LettersAndDigitsOfTheReplyTime) {
  ResetReplySNoCounter();
  const SNoCase cases[] = {
      {At(2001, 1, 1, 0, 0, 0), "AAAA0000"},   {At(2026, 12, 26, 23, 59, 58), "ZLZX5958"},
      {At(2027, 2, 27, 1, 2, 3), "0B0B0203"},  {At(2028, 3, 31, 12, 30, 15), "1C4M3015"},
      {At(2024, 2, 1, 0, 30, 15), "XBAA3015"},
  };
  for (const SNoCase& c : cases) {
    const std::string sno = MakeReplySNo(c.Time);
    ASSERT_EQ(sno.size(), 10u);
    // The serial goes on counting from case to case, so only the eight characters before it are
    // compared.
    EXPECT_EQ(sno.substr(0, 8), c.Expected);
  }
  ResetReplySNoCounter();
}

class ReplyLogTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    ResetReplySNoCounter();
    // A skip in the base SetUp returns only from that function; without this check the lines below
    // would go on with no engine to work on.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    // The user expected in the EDIBase rows that the program makes itself.
    Global.OPName = "OP1";
    for (const char* table : {"X000Base", "X001Base", "EDIBase", "FileMgr"})
      db->CreateTable(*TableCatalogue().Find(table));
    Global.FileMgrHas.SeaAir = true;
    Global.FileMgrHas.Status = true;
  }

  void TearDown() override {
    ResetReplySNoCounter();
    DbEngineTest::TearDown();
  }
  void Exec(const std::string& sql) { ExecReplySql(sql); }
  std::vector<std::string> Rows(const std::string& sql) { return ReplyRows(sql); }

  // Puts a sent message in the log. AppNo is OLD so that a test can tell whether a reply replaced
  // it, and LastRCVTime stays empty until a reply sets it.
  void LogSent(const std::string& msgId, const std::string& isXmlEdi, const std::string& xMode) {
    Query query;
    query.SetSQL("Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`, `AppNo`) Values (:m, :x, :k, 'OLD')");
    query.ParamByName("m").SetAsString(msgId);
    query.ParamByName("x").SetAsString(isXmlEdi);
    query.ParamByName("k").SetAsString(xMode);
    query.ExecSQL();
  }
};

TEST_P(ReplyLogTest, UnknownMessageGetsItsRowAndEveryReadingAHistoryRow) {
  const TDateTime first = At(2024, 1, 31, 10, 0, 0);
  LogReplyInX000Base("", "A1", "N101", "N102", "AA11", first, "S1");
  // The same message half a day later: the log row is updated to the later time instead of
  // doubled, while the new serial S2 gives a second history row.
  LogReplyInX000Base("", "A1", "N101", "N102", "AA11", first + 0.5, "S2");
  EXPECT_EQ(Rows("Select `MsgID`, `IsXMLEDI`, `XMode`, `RXMode`, `AppNo` From `X000Base`"),
            (std::vector<std::string>{"A1|Y|N101|N102|AA11"}));
  Query row;
  row.SetSQL("Select `LastRCVTime` From `X000Base`");
  row.Open();
  EXPECT_DOUBLE_EQ(row.FieldByName("LastRCVTime").AsDateTime(), first + 0.5);
  EXPECT_EQ(Rows("Select `MsgID`, `XMode`, `OMode`, `AppNo`, `SNo` From `X001Base` Order By `SNo`"),
            (std::vector<std::string>{"A1|N102|N101|AA11|S1", "A1|N102|N101|AA11|S2"}));
}

TEST_P(ReplyLogTest, AnotherRoutesRowIsKeptAndAnEmptyIDWritesNothing) {
  // The row belongs to X101 while the replies are to N101, so its AppNo and receive time stay as
  // they are. The history row S1 is still written. An ID of one blank counts as empty and leaves
  // no row in either table.
  LogSent("X7", "X", "X101");
  LogReplyInX000Base("", "X7", "N101", "N102", "NEW", At(2024, 1, 31, 10, 0, 0), "S1");
  LogReplyInX000Base("", " ", "N101", "N102", "NEW", At(2024, 1, 31, 10, 0, 0), "S2");
  EXPECT_EQ(Rows("Select `MsgID`, `IsXMLEDI`, `XMode`, `AppNo`, `LastRCVTime` From `X000Base`"),
            (std::vector<std::string>{"X7|X|X101|OLD|"}));
  EXPECT_EQ(Rows("Select `MsgID`, `SNo` From `X001Base`"), (std::vector<std::string>{"X7|S1"}));
}

TEST_P(ReplyLogTest, ValuesWithQuotesAreBound) {
  LogSent("Q1", "Y", "N101");
  SetX000BaseResult("", "Q1", "N101", "Y");
  // The value holds both kinds of quote, so it would break a statement that had it pasted in as a
  // literal.
  SetX000BaseColumn("", "Description", "Q1", "N101", "a \"quoted\" 'text'");
  EXPECT_EQ(Rows("Select `Result`, `Description` From `X000Base`"),
            (std::vector<std::string>{"Y|a \"quoted\" 'text'"}));
}

TEST_P(ReplyLogTest, NoticeKeepsTheDescriptionOfAnApprovedMessage) {
  LogSent("M1", "Y", "N101");
  LogSent("M2", "Y", "N201");
  LogSent("M3", "Y", "N301");
  SetX000BaseResult("", "M1", "N101", "Y");
  SetX000BaseResult("", "M2", "N201", "YY");
  for (const char* msgId : {"M1", "M2", "M3"})
    SetX000BaseColumn("", "Description", msgId, "????", "格式錯誤(NX903)"_b5);
  EXPECT_EQ(Rows("Select `MsgID`, `Description` From `X000Base` Order By `MsgID`"),
            (std::vector<std::string>{"M1|", "M2|", "M3|格式錯誤(NX903)"}));
  // A column the table lacks is passed over.
  SetX000BaseColumn("", "NoSuchColumn", "M1", "????", "x");
}

TEST_P(ReplyLogTest, FiledDeclarationGetsItsRegistryRowAndASingleWindowRowOnce) {
  Exec(
      "Insert Into `FileMgr` (`Customer`, `FilePath`, `FileName`, `OPName`, `IEType`, `SeaAir`, `AppNo`, "
      "`Status`) Values ('C1', '/d/', 'F1', 'OP2', 'E', 'A', 'AA  1234567890', 'SV')");
  // Two replies an hour apart must still leave two EDIBase rows: one for the current user OP1
  // without a customer, and one with customer C1 and user OP2 taken from FileMgr. The file's own
  // Status goes from SV to XX.
  MarkDeclarationReplied("", "AA  1234567890", "", false, At(2024, 1, 31, 10, 0, 0), "NX302");
  MarkDeclarationReplied("", "AA  1234567890", "", false, At(2024, 1, 31, 11, 0, 0), "NX302");
  EXPECT_EQ(
      Rows("Select `DeclNo`, `EDIType`, `Customer`, `OPName`, `IsXMLEDI`, `IEType`, `SeaAir`, `Status`, "
           "`LastMsg` From `EDIBase` Order By `OPName`"),
      (std::vector<std::string>{"AA  1234567890|5203A||OP1|Y|E|A|CT|NX302",
                                "AA  1234567890|5203A|C1|OP2|Y|E|A|CT|NX302"}));
  EXPECT_EQ(Rows("Select `Status` From `FileMgr`"), (std::vector<std::string>{"XX"}));
}

TEST_P(ReplyLogTest, FailingWritesArePassedOverInsideTheReading) {
  Exec("Drop Table `X001Base`");
  // With X001Base gone, the history insert and the delete both fail inside the transaction.
  // Neither may end it, so the X000Base row and its Result must still be there afterwards.
  db->RunInTransaction([&] {
    LogReplyInX000Base("", "F1", "N101", "N102", "FF11", At(2024, 1, 31, 10, 0, 0), "S1");
    DeleteReplyRows("", "X001Base", "F1", "S1");
    SetX000BaseResult("", "F1", "N101", "Y");
  });
  EXPECT_EQ(Rows("Select `MsgID`, `AppNo`, `Result` From `X000Base`"),
            (std::vector<std::string>{"F1|FF11|Y"}));
  // A failing look-up still ends the reading.
  Exec("Drop Table `EDIBase`");
  EXPECT_THROW(RecordReplyInEDIBase("", "FF  1234567890", "", false, At(2024, 1, 31, 10, 0, 0), "NX302"),
               DbError);
}

TEST_P(ReplyLogTest, DeclarationWithoutFileGetsAMinimalRow) {
  // Without a FileMgr row to copy from, SeaAir comes from this mode, and the other columns get
  // fixed values such as import for IEType.
  Global.AirMode = true;
  MarkDeclarationReplied("", "BB  1234567890", "", false, At(2024, 1, 31, 10, 0, 0), "NX901");
  EXPECT_EQ(Rows("Select `EDIType`, `IsXMLEDI`, `OPName`, `MsgFunc`, `IEType`, `SeaAir`, `IsSend`, `Status` "
                 "From `EDIBase`"),
            (std::vector<std::string>{"5105A|Y|OP1|9|I|A|#|CT"}));
}

TEST_P(ReplyLogTest, OnlyLaterRepliesMoveTheRecordAndReleasesKeepTheirKind) {
  // The length of 123 is what RCVBytes is checked against.
  const std::string reply = WriteFile("reply.xml", std::string(123, 'x'));
  Exec(
      "Insert Into `EDIBase` (`DeclNo`, `IsXMLEDI`, `IEType`, `SeaAir`, `LastMsg`, `Status`) "
      "Values ('CC  1234567890', 'Y', 'I', 'S', '5204', 'RL')");
  // Status moves from RL to CT, but LastMsg keeps 5204 although the reply is NX302.
  MarkDeclarationReplied("", "CC  1234567890", reply, true, At(2024, 1, 31, 10, 0, 0), "NX302");
  EXPECT_EQ(Rows("Select `LastMsg`, `Status`, `RCVBytes` From `EDIBase`"),
            (std::vector<std::string>{"5204|CT|123"}));
  Exec("Update `EDIBase` Set `LastMsg` = 'NX302', `Status` = 'ZZ'");
  // An older reply changes nothing but its bytes.
  MarkDeclarationReplied("", "CC  1234567890", reply, true, At(2024, 1, 30, 10, 0, 0), "NX402");
  // Both calls are a day older than the reply already recorded, so LastMsg and Status stay. Only
  // the call with true adds the file's size: 123 + 123 = 246, and false adds nothing.
  MarkDeclarationReplied("", "CC  1234567890", reply, false, At(2024, 1, 30, 10, 0, 0), "NX402");
  EXPECT_EQ(Rows("Select `LastMsg`, `Status`, `RCVBytes` From `EDIBase`"),
            (std::vector<std::string>{"NX302|ZZ|246"}));
}

TEST_P(ReplyLogTest, SerialNumberIsDrawnAgainWhileTheReadingExists) {
  const TDateTime time = At(2024, 1, 31, 10, 0, 0);
  // This is the number for 31 January 2024, 10:00:00 with serial 01, so M1 cannot have it again.
  Exec("Insert Into `X001Base` (`MsgID`, `SNo`) Values ('M1', 'XA4K000001')");
  EXPECT_EQ(DrawReplySNo("", "X001Base", "M1", time), "XA4K000003");
  // M2 has no reading, yet it gets 05 and not 01: the counter runs on across messages, and a draw
  // moves it by two.
  EXPECT_EQ(DrawReplySNo("", "X001Base", "M2", time), "XA4K000005");
}

TEST_P(ReplyLogTest, DataFileOfExactlyOneRow) {
  Exec(
      "Insert Into `X000Base` (`MsgID`, `DBDFilePath`, `DBDFileName`, `AppNo`) Values ('M1', '/d/', 'F1', "
      "'A')");
  Exec(
      "Insert Into `X000Base` (`MsgID`, `DBDFilePath`, `DBDFileName`, `AppNo`) Values ('M2', '/d/', 'F2', "
      "'B')");
  Exec(
      "Insert Into `X000Base` (`MsgID`, `DBDFilePath`, `DBDFileName`, `AppNo`) Values ('M3', '/d/', 'F3', "
      "'B')");
  Exec("Insert Into `X000Base` (`MsgID`, `DBDFileName`, `AppNo`) Values ('M4', 'F4', 'C')");
  std::string folder, name;
  EXPECT_TRUE(FindX000BaseDataFile("", "MsgID", "M1", folder, name));
  EXPECT_EQ(folder + name, "/d/F1");
  // M2 and M3 share application number B, so the file would be ambiguous; C finds one row, M4, but
  // that row has no folder. Both count as not found, as does an ID that matches no row.
  EXPECT_FALSE(FindX000BaseDataFile("", "AppNo", "B", folder, name));
  EXPECT_FALSE(FindX000BaseDataFile("", "AppNo", "C", folder, name));
  EXPECT_FALSE(FindX000BaseDataFile("", "MsgID", "none", folder, name));
}

TEST_P(ReplyLogTest, EarlyMorningTimesAreWrittenAgainOnlyOnTheSharedDatabase) {
  LogSent("M1", "Y", "N101");
  int rewrites = 0;
  // Counted through the send time's rewrite: the statement runs for times
  // before one o'clock on the shared engine only.
  for (const TDateTime time : {0.0, EncodeTime(1, 0, 0, 0), EncodeTime(0, 30, 0, 0)})
    if (NeedsEarlyTimeRewrite(time)) {
      ++rewrites;
      RewriteX000BaseTime("", "SendTime", "M1", time);
    }
  // Midnight and 0:30 count, one o'clock itself does not. The 0:30 rewrite comes last, so that is
  // the time read back below.
  EXPECT_EQ(rewrites, Shared() ? 2 : 0);
  if (Shared()) {
    Query row;
    row.SetSQL("Select `SendTime` From `X000Base`");
    row.Open();
    EXPECT_NEAR(row.FieldByName("SendTime").AsDateTime(), EncodeTime(0, 30, 0, 0), 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReplyLogTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

// These tests work on files and the settings file, so they run once and not per engine.
class ReadReplyFilingTest : public ProgramTest {};

TEST_F(ReadReplyFilingTest, ReplyIsCopiedIntoItsFolderAndRemoved) {
  // The target folder has to exist beforehand; the next test shows that a move into a missing
  // folder fails.
  std::filesystem::create_directories(FolderPath() / "in" / "2024" / "02");
  const std::string reply = WriteFile("in/NX102_20240131T163015Z.xml", "<a/>");
  const std::string target = Folder() + "in/2024/02/NX102_20240131T163015Z.xml";
  EXPECT_TRUE(MoveReplyFile(reply, target));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(reply)));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(target)));
  // Already in its folder: left alone.
  EXPECT_TRUE(MoveReplyFile(target, target));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(target)));
  EXPECT_TRUE(ui->Messages().empty()) << ui->Texts()[0];
}

TEST_F(ReadReplyFilingTest, FailedCopyWarnsAndLeavesTheReply) {
  std::filesystem::create_directories(FolderPath() / "in");
  const std::string reply = WriteFile("in/X.xml", "<a/>");
  // The folder is never made, so the copy fails. The reply must stay where it was, with exactly
  // one warning, as removing it would lose the only copy.
  EXPECT_FALSE(MoveReplyFile(reply, Folder() + "missing/X.xml"));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(reply)));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("資料夾不存在"), std::string::npos) << ui->Texts()[0];
}

TEST_F(ReadReplyFilingTest, CaptionNamesTheCurrentAccountOnce) {
  // With no account in the settings, the caption says that none is set yet.
  EXPECT_EQ(Big5ToUtf8(AddCurrentAccountToCaption("回覆"_b5)), "回覆(目前使用帳號：尚未設定)");
  WriteFile("VYR.INI", "[System]\r\nXMLEDIAccount=AC1\r\n");
  // The account written to VYR.INI since the last call is picked up, and the old account part is
  // replaced instead of a second one being added.
  EXPECT_EQ(Big5ToUtf8(AddCurrentAccountToCaption("回覆(目前使用帳號：OLD)"_b5)), "回覆(目前使用帳號：AC1)");
}

}  // namespace
}  // namespace vyr::test
