/*
 * Drives the T-line text reader with small source texts and rule tables and checks what it leaves
 * in the work tables and in the import context. The fixture creates the tables and points the
 * context at the test folder; Run then writes both inputs and takes the reader through begin, read
 * and end. Results are read back from the header entries, the Item and Packing rows, and the
 * context the reader was built on.
 */
#include "exchange/import/readers/TReader.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "exchange/import/ImportTestSupport.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class TReaderTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::CreateSmallBodyTables(Folder(), {"I", "P"});
    context = HeadlessImportContext(Folder());
    context.TargetFolder = Folder();
  }
  void Run(TReader& reader, const std::string& source, const std::string& dtx) {
    WriteFile("IN.TXT", source);
    WriteFile("IN.DTX", dtx);
    reader.BeginReadT();
    reader.RunReadT(Folder() + "IN.TXT", Folder() + "IN.DTX");
    reader.EndReadT();
  }
  std::vector<std::string> Rows(const char* name) { return test::FirstColumns(Folder(), name); }
  ImportContext context;
};

TEST_F(TReaderTest, HeaderLinesReplaceThenAddAndNameTheDataFile) {
  TReader reader(context);
  // Rules give a start column counted from 1 and a width: 10,7 cuts 0012345, and the 2 places two
  // decimals, giving 123.45. The zero amount on the second line adds no entry line.
  Run(reader, "T1AB 12  0012345\r\nT1CD     0000000\r\n",
      "::ENTRY::\r\n[FN],3,5\r\n<20>,3,2\r\n<21>,3,2,,AX\r\n<30>,10,7,2,N\r\n::END::\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 20), "AB\r\nCD\r\n");
  // Unlike field 20, which gathers both lines, the AX kind keeps just the later value.
  EXPECT_EQ(test::EntryData(Folder(), 21), "CD\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 30), "123.45\r\n");
  // The last line's name wins, without the blanks that pad its five columns.
  EXPECT_EQ(context.NewDataFileName, "CD");
  EXPECT_EQ(context.NewDataFilePath, Folder() + "CD.DBD");
}

TEST_F(TReaderTest, OnlyAnEmptyDataStatementInCapitalsSetsTheSwitch) {
  const struct {
    const char* Line;
    bool Empty;
  } cases[] = {{"::EMPTYDATA::YES", true}, {"::emptydata::YES", false}, {"::EMPTYDATA::yes", false}};
  for (const auto& c : cases) {
    // The cases share one context, so a switch left on by the first would hide a failure in the
    // next.
    context.Empty.Set('E', false);
    TReader reader(context);
    Run(reader, "T1AB\r\n", std::string("::ENTRY::\r\n") + c.Line + "\r\n<20>,3,2\r\n::END::\r\n");
    EXPECT_EQ(context.Empty.Get('E'), c.Empty) << c.Line;
  }
}

TEST_F(TReaderTest, CartonLinesComeBeforeT4AndCartonsResetPerImport) {
  // A T4 with no carton line yet gets a bare T3; T4c follows another T4, so T3x is repeated before
  // it.
  EXPECT_EQ(PutCartonLinesBeforeT4({"T4a", "T3x", "T4b", "T4c"}),
            (std::vector<std::string>{"T3", "T4a", "T3x", "T4b", "T3x", "T4c"}));
  context.Import.Set('X', true);
  context.Import.Set('T', true);
  const std::string dtx =
      "::BODY::PAKG\r\n::DATAID::T3\r\n<2>,3,4,,A\r\n::END::\r\n::BODY::PAKG\r\n::DATAID::T4\r\n<3>,3,2,,"
      "C\r\n"
      "::END::\r\n";
  TReader reader(context);
  Run(reader, "T3BOX1\r\nT412\r\nT412\r\n", dtx);
  // Each T4 line fills the row of its carton line; the same carton is written once.
  EXPECT_EQ(Rows("Packing"), (std::vector<std::string>{"|BOX1|      12", "|BOX1|"}));
  EXPECT_TRUE(Rows("Item").empty());
  // A second import with the same reader writes its first carton again.
  context.Empty.Set('P', true);
  // The carton is 12 again, so it would stay blank here if the reader still remembered it from the
  // first import.
  Run(reader, "T3BOX2\r\nT412\r\n", dtx);
  EXPECT_EQ(Rows("Packing"), (std::vector<std::string>{"|BOX2|      12"}));
}

TEST_F(TReaderTest, ItemBlocksFillARowPerRecordAndAHostileNameStaysInItsFolder) {
  TReader reader(context);
  // T1 starts a row, T2 adds to it; a second T1 starts the next row.
  Run(reader, "T1PEN  0002\r\nT2BLUE\r\nT1INK  0003\r\nT9NONE\r\n",
      "::ENTRY::\r\n[FN],3,12\r\n::END::\r\n::BODY::ITEM\r\n::DATAID::T1\r\n<2>,3,4,,A\r\n<3>,8,4,,N\r\n"
      "::END::\r\n::BODY::ITEM\r\n::DATAID::T2\r\n<1>,3,4,,A\r\n::END::\r\n");
  // T9 has no block in the table and so leaves no row.
  EXPECT_EQ(Rows("Item"), (std::vector<std::string>{"BLUE|PEN|       2", "|INK|       3"}));
  for (const char* hostile : {"../../etc/pa ss", "/tmp/x"}) {
    SCOPED_TRACE(hostile);
    Run(reader, std::string("T1") + hostile + "\r\n", "::ENTRY::\r\n[FN],3,20\r\n::END::\r\n");
    // Without a slash, the name cannot lead the data file's path out of the target folder.
    EXPECT_EQ(context.NewDataFileName.find('/'), std::string::npos);
    EXPECT_EQ(context.NewDataFilePath, Folder() + context.NewDataFileName + ".DBD");
  }
}

}  // namespace
}  // namespace vyr
