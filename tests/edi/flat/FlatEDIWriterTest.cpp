/*
 * Checks the records that the flat EDI writer builds from single layout rows: minimum lengths,
 * running numbers, codes looked up in Global and the database, and reflowed header lines. A test
 * fills the tables and the role numbers in Global, and Write then sets the message code and file
 * path before it walks the layout. The records collect in the writer's Output, which is not
 * emptied between runs. Number overflows reach the check context that is shared with the writer.
 */
#include "edi/flat/FlatEDIWriter.h"

#include <gtest/gtest.h>

#include "edi/flat/FlatEDIFixture.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using test::Row;

class FlatEDIWriterTest : public test::FlatEDITest {
 protected:
  // Both members must be set before the walk, since some attributes take their value from them:
  // the base name AB123 of the path comes out as special value 1.
  std::vector<std::string> Write(const std::vector<EDIAppRec>& layout, const std::string& code = "5105A") {
    writer.MessageCode = code;
    writer.DataFilePath = "/home/user/data/AB123.DBD";
    writer.WriteFlatEDIRecords(layout, data);
    return writer.Output;
  }
  // Must stay declared before writer, which is constructed from it.
  EDICheckContext context;
  FlatEDIWriter writer{context};
};

// A record start without a width uses a minimum of 24, and the record must be longer than that: 24
// bytes are dropped, 25 are kept. The last record sets its own minimum of 3. Its fixed text $0D$0A
// becomes two bytes and is then filled to the length of 4.
TEST_F(FlatEDIWriterTest, RecordsKeepOnlyLinesLongerThanTheMinimum) {
  PutEntry(100, "ABCDEFGHIJKLMNOPQRSTUV");  // 22 bytes: with "HD" exactly 24
  PutEntry(101, "ABCDEFGHIJKLMNOPQRSTUVW");
  PutEntry(102, "12.5");
  const std::vector<EDIAppRec> layout = {
      Row("X", 2, "HD"),
      Row("A", 22, "", "E", 100),
      Row("E"),
      Row("X", 2, "HD"),
      Row("A", 23, "", "E", 101),
      Row("E"),
      Row("X", 2, "NB", "", 0, 0, "", 3),
      Row("N", 7, "4.2", "E", 102),
      Row("F", 4, "$0D$0A"),
      Row("E"),
  };
  EXPECT_EQ(Write(layout), (std::vector<std::string>{"HDABCDEFGHIJKLMNOPQRSTUVW", "NB0012.50\r\n  "}));
}

// The field number of a % row selects the counter, so records A1 and B2 count apart. The dropped
// record has 9 bytes against a minimum of 3: its blank data field drops it, not its length. B2 has
// no data field and is kept with its number alone.
TEST_F(FlatEDIWriterTest, RunningNumbersCountPerFieldAndTakeBackDroppedRecords) {
  PutEntry(100, "DATA");
  const std::vector<EDIAppRec> layout = {
      Row("X", 2, "A1", "", 0, 0, "", 3),
      Row("%", 3, "", "", 1),
      Row("A", 4, "", "E", 100),
      Row("E"),
      Row("X", 2, "B2", "", 0, 0, "", 1),
      Row("%", 3, "", "", 2),
      Row("E"),
      Row("X", 2, "A1", "", 0, 0, "", 3),
      Row("%", 3, "", "", 1),
      Row("A", 4, "", "E", 999),
      Row("E"),
      Row("X", 2, "A1", "", 0, 0, "", 3),
      Row("%", 3, "", "", 1),
      Row("A", 4, "", "E", 100),
      Row("E"),
      Row("X", 2, "B2", "", 0, 0, "", 1),
      Row("%", 3, "", "", 2),
      Row("E"),
  };
  // The third record is blank after its number and dropped; its number is taken back.
  const std::vector<std::string> lines = Write(layout);
  EXPECT_EQ(lines, (std::vector<std::string>{"A11  DATA", "B21  ", "A12  DATA", "B22  "}));
}

// The same layout and data run under three message codes, and just the two characters after Z
// change: 27, 24 and E with a blank. The A and the 45 stay as they are.
TEST_F(FlatEDIWriterTest, CodesOfTheMessageModeAndTransport) {
  Global.Roles.EY[27] = 27;
  PutEntry(27, "^_^_\r\nt2");
  PutEntry(50, "3");
  Global.AirMode = true;
  Global.IEType = "E";
  const std::vector<EDIAppRec> layout = {Row("X", 1, "Z", "", 0, 0, "", 1), Row("="), Row("=", 2), Row("!"),
                                         Row("*", 3, "", "E", 50),          Row("E")};
  EXPECT_EQ(Write(layout, "5301S"), (std::vector<std::string>{"Z27A45 "}));
  // Without this the next comparison would also see the record of the run before.
  writer.Output.clear();
  EXPECT_EQ(Write(layout, "5167"), (std::vector<std::string>{"Z24A45 "}));
  writer.Output.clear();
  EXPECT_EQ(Write(layout, "5203A"), (std::vector<std::string>{"ZE A45 "}));
}

TEST_F(FlatEDIWriterTest, CompanyFieldsOfTheBrokerAndVanAndTheSendDate) {
  Global.Roles.EY[83] = 83;
  Global.Roles.EY[84] = 84;
  Global.Roles.EY[39] = 39;
  PutEntry(83, "123");
  PutEntry(84, "A1");
  PutEntry(39, "AA  BB12345678");
  // The table is made here with the VANID column added. PutCode would otherwise create the missing
  // table from the catalogue definition as it stands.
  TableDef company = *TableCatalogue().Find("Company");
  company.Field("VANID", FieldKind::String, 10);
  db->CreateTable(company);
  // The two rows share broker box and broker ID and differ in VANID, so Global.VANID has to pick
  // the second.
  for (const std::string van : {"V1", "V2"}) {
    PutCode("Company", {{"BrokerBox", "123"},
                        {"BrokerID", "A1"},
                        {"VANID", van},
                        {"SenderID", "SND-" + van},
                        {"SenderCode", "S-" + van},
                        {"ReceiverID", "R-" + van},
                        {"ReceiverCode", "RC" + van.substr(1)}});
  }
  Global.CompanyHasVanId = true;
  Global.VANID = "V2";
  TableDef base = *TableCatalogue().Find("EDIBase");
  base.Field("SendDateTime", FieldKind::DateTime);
  db->CreateTable(base);
  Query insert;
  insert.SetSQL("INSERT INTO `EDIBase` (`DeclNo`, `SendDateTime`) VALUES (:No, :At)");
  // The send date is found through the declaration number, so this must equal the text of header
  // field 39, blanks included.
  insert.ParamByName("No").SetAsString("AA  BB12345678");
  insert.ParamByName("At").SetAsDateTime(EncodeDate(2026, 3, 4) + EncodeTime(9, 8, 7, 0));
  insert.ExecSQL();
  const std::vector<EDIAppRec> layout = {Row("X", 1, "C", "", 0, 0, "", 1),
                                         Row(">", 6),
                                         Row("-", 4),
                                         Row("<", 4),
                                         Row("+", 3),
                                         Row("4", 8),
                                         Row("5", 7),
                                         Row("6", 6),
                                         Row("E")};
  // After C come SND-V2, S-V2, R-V2 and RC2, then the send date in three forms: 20260304, 1150304
  // with the year counted as 2026 - 1911 = 115, and the time 090807.
  EXPECT_EQ(Write(layout), (std::vector<std::string>{"CSND-V2S-V2R-V2RC2202603041150304090807"}));
}

// Part A wraps the text at the blank, because a cut at 10 bytes would split IJKLM. Part C joins
// the lines from the given one on with single blanks, trimmed and without the empty ones. Part c
// takes 3 bytes of each line with nothing between: fir, sec, thi. The row of type P gives blanks
// although field 61 is filled.
TEST_F(FlatEDIWriterTest, HeaderLinesReflowedToTheLengthAndJoined) {
  PutEntry(60, "ABCDEFGH IJKLM");
  PutEntry(61, "first\r\n\r\n second \r\nthird");
  const std::vector<EDIAppRec> layout = {Row("X", 1, "P", "", 0, 0, "", 1),
                                         Row("A", 10, "", "E", 60, 1, "A"),
                                         Row("A", 10, "", "E", 60, 2, "A"),
                                         Row("A", 0, "", "E", 61, 2, "C"),
                                         Row("A", 0, "", "E", 61, 1, "c", 3),
                                         Row("A", 3, "", "P", 61),
                                         Row("E")};
  EXPECT_EQ(Write(layout), (std::vector<std::string>{"PABCDEFGH  IJKLM     second thirdfirsecthi   "}));
}

TEST_F(FlatEDIWriterTest, SpecialValuesAndFirstItemCells) {
  Global.OPName = "MARY";
  Global.Roles.EZ[41] = 41;
  PutEntry(41, "^^^^\r\nABCU1234567  2\r\nABCU1234568  4\r\nABCU1234569  L\r\nABCU1234560  2");
  PutBody({{"B", "heading"}, {"1", "first", "10 PCS"}, {"", "more"}, {"2", "second"}});
  const std::vector<EDIAppRec> layout = {
      Row("X", 1, "S", "", 0, 0, "", 1), Row("A", 6, "", "", 0, 0, "1"),  Row("n", 2, "", "", 0, 0, "2"),
      Row("n", 2, "", "", 0, 0, "3"),    Row("n", 2, "", "", 0, 0, "4"),  Row("n", 2, "", "", 0, 0, "5"),
      Row("A", 4, "", "", 0, 0, "6"),    Row("A", 6, "", "I", 2, 2),      Row("N", 3, "", "I", 3),
      Row("A", 3, "", "I", 3, 1, "U"),   Row("A", 0, "", "I", 2, 1, "C"), Row("E")};
  EXPECT_EQ(Write(layout), (std::vector<std::string>{"SAB123  2 2 1 1MARYmore  010PCSheading first more"}));
}

// The value 12345.6 has five integer digits for a descriptor of four, so 2345.60 is written and
// the leading 1 is lost. The callback gets the uncut value. It runs for the record start and end
// as well, which makes three calls per run.
TEST_F(FlatEDIWriterTest, OutputGrowsOverRunsAndTheCallbackSeesEveryRow) {
  PutEntry(100, "12345.6");
  std::vector<std::string> seen;
  writer.FieldCheck = [&](const std::string& value, const std::string& shown, const std::string& rule) {
    seen.push_back(value + "|" + shown + "|" + rule);
  };
  const std::vector<EDIAppRec> layout = {Row("X", 1, "O", "", 0, 0, "", 1),
                                         test::Checked(Row("N", 7, "4.2", "E", 100), "00000201"), Row("E")};
  Write(layout);
  Write(layout);
  EXPECT_EQ(writer.Output, (std::vector<std::string>{"O2345.60", "O2345.60"}));
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[1], "12345.6|12345.6|00000201");
  EXPECT_EQ(seen[2], "12345.6|12345.6|");  // the record end passes the texts of the row before
  // The cut number is reported as a failed check once per run, and kept for the caller.
  ASSERT_EQ(writer.Overflows.size(), 2u);
  EXPECT_EQ(writer.Overflows[0].Value, "12345.6");
  EXPECT_FALSE(context.AllPassed);
  // Two messages for the overflow of each run. The callback of this test merely records, so they
  // come from the writer itself.
  EXPECT_EQ(context.CheckMessages.size(), 4u);
}

}  // namespace
}  // namespace vyr
