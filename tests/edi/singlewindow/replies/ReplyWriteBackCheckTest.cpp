// Processing numbers written back by the quarantine and notice readers land
// in the data file open in the editors whatever its message field holds.
#include <gtest/gtest.h>

#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/replies/SingleWindowReaders.h"
#include "edi/singlewindow/replies/TradeReplyFixture.h"

namespace vyr::test {
namespace {

// Adds the quarantine and declaration tables to the trade reply fixture, opens data file D1 and
// makes the folder that read replies are filed in.
class ReplyWriteBackCheckTest : public TradeReplyTest {
 protected:
  void SetUp() override {
    TradeReplyTest::SetUp();
    if (IsSkipped()) return;
    for (const char* table : {"DX4021st", "DX4022nd", "DX4023rd", "EDIBase", "FileMgr"})
      db->CreateTable(*TableCatalogue().Find(table));
    OpenDataFileD1(Folder());
    std::filesystem::create_directories(FolderPath() / "ask" / "Backup");
  }
  // The message's send-log row names data file D1, the open one.
  void SentFromD1(const std::string& msgId, const std::string& xMode, const std::string& isXMLEDI) {
    // The folder and name equal those of the open file's slot, which is how the row points to the
    // file in the editors.
    Exec("Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`, `DBDFilePath`, `DBDFileName`) Values ('" +
         msgId + "', '" + isXMLEDI + "', '" + xMode + "', '" + Folder() + "files/', 'D1')");
  }
};

// An NX402 reply with processing number Q-7 that names the message it answers in its previous
// document.
std::string QuarantineReply(const std::string& msgId) {
  return "<NX402Msg><AdditionalInformation><tw_ProcessNumber>Q-7</tw_ProcessNumber></AdditionalInformation>"
         "<Status><NameCode>YY</NameCode></Status><Declaration><ID>DECL</ID>"
         "<PreviousDocument><tw_FunctionalReferenceID>" +
         msgId + "</tw_FunctionalReferenceID></PreviousDocument></Declaration></NX402Msg>";
}

// Each reader reads its reply twice: while the open file holds another
// message and once it holds the message; the number goes in both times.
TEST_P(ReplyWriteBackCheckTest, ProcessingNumberIntoTheOpenFileUnchecked) {
  AppRows("X402", "X402Msg", {{"MsgID", "MsgID"}, {"AppNo", "AppNo"}, {"ProcessingNo", "PNo"}});
  NoticeRows("X901", "X901Msg");
  SentFromD1("NQ1", "N401", "Y");
  SentFromD1("XQ1", "X401", "X");
  SentFromD1("XC1", "X101", "X");
  ReplyReading reading;
  // Turns on writing back for the N reply, which gets this reading directly; the two X replies
  // pass true to ReadKind instead.
  reading.WriteBack = true;
  reading.FilingTarget = [this](const std::string& path) {
    return Folder() + "ask/Backup/" + NameOfPath(path);
  };
  // CheckField is the header field that holds the message's ID, Field the one that receives the
  // processing number. The two quarantine messages share both fields, the certificate XC1 has its
  // own pair.
  const struct {
    const char* MsgID;
    int CheckField;
    int Field;
    const char* Value;
  } cases[] = {{"NQ1", 15438, 15454, "Q-7"}, {"XQ1", 15438, 15454, "P-4"}, {"XC1", 15700, 15729, "P9"}};
  for (const auto& c : cases) {
    for (const bool ours : {false, true}) {
      // Emptied before each pass, so the number found afterwards comes from this reading and not
      // from the pass before.
      ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, c.Field, ""));
      // On the first pass the file holds OTHER, on the second the message's own ID; the expected
      // number is the same.
      ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, c.CheckField, ours ? c.MsgID : "OTHER"));
      const std::string id = c.MsgID;
      ReplyReadResult result;
      if (id == "NQ1") {
        result = ReadItemReply("NX402", reading, Reply("n.xml", QuarantineReply(id)));
      } else if (id == "XQ1") {
        result =
            ReadKind("X402", "q.xml",
                     "<X402Msg>\n<MsgID>XQ1</MsgID>\n<AppNo>A</AppNo>\n<PNo>P-4</PNo>\n</X402Msg>\n", true);
      } else {
        result = ReadKind("X901", "c.xml",
                          "<X901Msg>\n<Header>\n<ApplicationType>T9</ApplicationType>\n<MsgID>XC1</MsgID>\n"
                          "<Date>2024-02-29</Date>\n<Time>10:00:00</Time>\n<ProcessingNo>P9</ProcessingNo>\n"
                          "</Header>\n<Response>\n<Code>0</Code>\n</Response>\n</X901Msg>\n",
                          true);
      }
      ASSERT_TRUE(result.Read) << Big5ToUtf8(result.Error);
      EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, c.Field), c.Value) << id << ours;
      // The global mode has to be off again once a reading ends, or it would still hold for
      // whatever runs next.
      EXPECT_FALSE(Global.ReplyWriteBackMode);
    }
  }
  // The mismatch with OTHER must not raise a question or warning either.
  EXPECT_TRUE(ui->Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReplyWriteBackCheckTest, ::testing::Values("SQLite", "MariaDB"),
                         EngineName);

}  // namespace
}  // namespace vyr::test
