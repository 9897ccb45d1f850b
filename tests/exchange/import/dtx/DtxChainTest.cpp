/*
 * Checks how one pair of data file and DTX table leads to the next. Next writes the given lines as
 * A.DTX and passes data and dtx to ReadDTXHeader, which puts the next pair into the same two
 * strings or returns false when the chain ends. The context keeps switches, units and the pairs
 * already run between calls, so a test resets what it depends on.
 */
#include "exchange/import/dtx/DtxChain.h"

#include <gtest/gtest.h>

#include "common/OpenDialog.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class DtxChainTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    data = WriteFile("ORD-1.TXT");
    WriteFile("ORD-2.TXT");
    WriteFile("ORD-1.CSV");
    WriteFile("B.DTX", "::TYPE::N\r\n");
  }
  void TearDown() override {
    // A test's dialog lambda holds references to its locals, so it must be gone before another
    // test runs.
    InstallOpenDialog(nullptr);
    ProgramTest::TearDown();
  }
  // Runs the NEXT block of a table holding the given lines.
  bool Next(const std::string& lines) {
    dtx = WriteFile("A.DTX", lines);
    return ReadDTXHeader(context, data, dtx);
  }

  ImportContext context = HeadlessImportContext("");
  std::string data, dtx;
};

// The value is laid over the current name ORD-1.TXT: -2 replaces the tail from the dash and keeps
// .TXT, a star keeps its whole part of the name, and ? keeps the one letter at its position.
TEST_F(DtxChainTest, DataFileFormsNameTheNextSource) {
  struct Case {
    const char* Value;
    const char* Name;
  } cases[] = {{"-2", "ORD-2.TXT"},  {"-2.", "ORD-2.TXT"},       {"*.CSV", "ORD-1.CSV"},
               {"*.*", "ORD-1.TXT"}, {"?RD-1.CSV", "ORD-1.CSV"}, {"ORD-2.TXT", "ORD-2.TXT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    // Every case starts from the same pair, so an entry left from the case before could stop this
    // one as a cycle.
    context.PairsRun.clear();
    data = Folder() + "ORD-1.TXT";
    ASSERT_TRUE(
        Next(std::string("::NEXT::\r\n::DTXFILE::B.DTX\r\n::DATAFILE::") + c.Value + "\r\n::END::\r\n"));
    EXPECT_EQ(data, Folder() + c.Name);
    EXPECT_EQ(dtx, Folder() + "B.DTX");
  }
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(DtxChainTest, NoNextBlockEndsTheChain) {
  EXPECT_FALSE(Next("::DTXFILE::B.DTX\r\n::DATAFILE::-2\r\n"));
  EXPECT_EQ(data, Folder() + "ORD-1.TXT");
  EXPECT_EQ(dtx, Folder() + "A.DTX");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(DtxChainTest, MissingFilesAndCyclesStopWithAMessage) {
  EXPECT_FALSE(Next("::NEXT::\r\n::DTXFILE::B.DTX\r\n::DATAFILE::-9\r\n::END::\r\n"));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "資料檔 [" + Folder() + "ORD-9.TXT] 不存在 !");

  data = Folder() + "ORD-1.TXT";
  EXPECT_FALSE(Next("::NEXT::\r\n::DTXFILE::C.DTX\r\n::DATAFILE::-2\r\n::END::\r\n"));
  EXPECT_EQ(ui->Texts().back(), "轉換表檔 [" + Folder() + "C.DTX] 不存在 !");

  // A table that names itself and its own source again would run for ever.
  context.PairsRun.clear();
  data = Folder() + "ORD-1.TXT";
  // Here *.* resolves to ORD-1.TXT again, so the next pair is the very pair being read.
  EXPECT_FALSE(Next("::NEXT::\r\n::DTXFILE::A.DTX\r\n::DATAFILE::*.*\r\n::END::\r\n"));
  ASSERT_EQ(ui->Texts().size(), 3u);
  EXPECT_NE(ui->Texts()[2].find("ORD-1.TXT"), std::string::npos);
}

TEST_F(DtxChainTest, ImportStatementsSetTheSwitchesPerPair) {
  context.Import.SetAll(false);
  ASSERT_TRUE(
      Next("::IMPORTBODY::NO\r\n::NEXT::\r\n::IMPORTITEM::true\r\n::IMPORTPAKG::NO\r\n::DTXFILE::B.DTX\r\n"
           "::DATAFILE::-2\r\n::NEXT::\r\n::END::\r\n::IMPORTENTRY::NO\r\n"));
  // X and T have no line in the block yet come on after SetAll(false), so the switches are turned
  // on for the next pair first. The NO lines before NEXT and after END do not count.
  for (char letter : std::string("EIXT")) EXPECT_TRUE(context.Import.Get(letter)) << letter;
  EXPECT_FALSE(context.Import.Get('P'));
}

TEST_F(DtxChainTest, MissingNamesAreAskedForAndCancelEndsTheChain) {
  std::vector<OpenDialogRequest> requests;
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    requests.push_back(request);
    // The current request is already in the list, so size 1 means the question for the table. The
    // empty name given for the data file acts as cancel.
    return OpenDialogAnswer{requests.size() == 1 ? Folder() + "B.DTX" : std::string(), 1};
  });
  EXPECT_FALSE(Next("::NEXT::\r\n::END::\r\n"));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Title, "選擇轉換表名稱"_b5);
  EXPECT_EQ(requests[0].Filter, "匯入轉換表 [*.DTX]|*.DTX|所有檔案 [*.*]|*.*"_b5);
  EXPECT_EQ(requests[0].InitialFolder, Folder());
  EXPECT_EQ(requests[1].Title, "選擇要匯入的資料檔名稱"_b5);
  EXPECT_EQ(requests[1].Filter, "匯入資料 [*.TXT]|*.TXT|所有檔案 [*.*]|*.*"_b5);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(DtxChainTest, EmptySwitchesAndUnitMap) {
  ReadEmptyDataSwitch(context, "::EMPTYDATA::YES", 'I');
  ReadEmptyDataSwitch(context, "::EMPTYDATA::yes", 'X');
  ReadEmptyDataSwitch(context, "::EMPTYDATA::YES", 'Q');
  EXPECT_TRUE(context.Empty.Get('I'));
  EXPECT_FALSE(context.Empty.Get('X'));
  ReadEmptyDataSwitch(context, "::EMPTYDATA::NO", 'I');
  EXPECT_FALSE(context.Empty.Get('I'));

  // The line without an arrow is skipped, a target is cut to 10 characters, and reading stops at
  // the first END, so KG has no mapping and comes back as it went in.
  LoadDTXUnitMap(context, {"::unit::", "PCS => PCE", "no arrow", "SETS=>ABCDEFGHIJKLM",
                           "::END::", "::UNIT::", "KG=>KGM", "::END::"});
  ASSERT_EQ(context.Units.size(), 2u);
  EXPECT_EQ(MapImportUnit(context, " PCS "), "PCE");
  EXPECT_EQ(context.Units[1].To, "ABCDEFGHIJ");
  EXPECT_EQ(MapImportUnit(context, "KG"), "KG");
  // A block without its END line maps nothing.
  LoadDTXUnitMap(context, {"::UNIT::", "PCS=>PCE"});
  EXPECT_TRUE(context.Units.empty());
}

}  // namespace
}  // namespace vyr
