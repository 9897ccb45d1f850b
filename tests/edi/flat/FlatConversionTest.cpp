/*
 * Exercises the way from an open declaration to a flat EDI file: choosing the message code,
 * writing records from the layout, running the logical check and saving the result. The tests put
 * layout rows in EDIApp and header texts in the Entry table, then set the mode, types and paths in
 * Global, which the conversion functions read in place of arguments. Global must therefore be set
 * before the call it is meant for. A successful save also raises the send count in FileMgr.
 */
#include "edi/flat/FlatConversion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/SaveDialog.h"
#include "edi/flat/FlatEDIFixture.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

TEST(FlatConversionCodesTest, MessageCodeBySideModeAndType) {
  struct Case {
    bool air, airEDIA;
    const char *dataType, *currentType, *code;
  } const cases[] = {
      {false, false, "I", "I", "5105S"}, {false, false, "T", "E", "5301S"}, {false, false, "E", "E", "5203S"},
      {true, true, "I", "I", "5105A"},   {true, true, "T", "I", "5301"},    {true, false, "T", "I", "5301"},
      {true, false, "E", "E", "5203"},   {true, true, "X", "I", "5135A"},   {true, true, "X", "E", "5203A"},
      {true, false, "Y", "E", "5205"},   {true, true, "Y", "I", "5105A"},   {false, false, "", "E", "5203S"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PickCheckMessageCode(c.air, c.airEDIA, c.dataType, c.currentType), c.code)
        << c.air << c.airEDIA << c.dataType << c.currentType;
  // The same declaration with the switch the other way; a message both ways
  // share, and the sea messages, have none.
  const std::pair<const char*, const char*> others[] = {
      {"5105", "5105A"},  {"5105A", "5105"}, {"5203A", "5203"}, {"5205H", "5205A"},
      {"5205D", "5205A"}, {"5205A", "5205"}, {"5301", ""},      {"5105S", ""}};
  // The mapping is not its own inverse: 5205H and 5205D both lead to 5205A, but 5205A leads to
  // 5205.
  for (const auto& [code, other] : others) EXPECT_EQ(AirMessageOfOtherSwitch(code), other) << code;
  std::string extension;
  EXPECT_EQ(BuildEDISaveFilter("E", extension), "出口 EDI 資料 (*.203)|*.203"_b5);
  EXPECT_EQ(extension, ".203");
  EXPECT_EQ(BuildEDISaveFilter("I", extension), "進口 EDI 資料 (*.105)|*.105"_b5);
  // The extension still holds ".105" from the call before, so the next check shows that a type
  // without a filter clears it.
  EXPECT_EQ(BuildEDISaveFilter("X", extension), "");
  EXPECT_EQ(extension, "");
}

class FlatConversionTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    CreateMainTable("EDIApp");
    Global.WorkDataPath = data;
    Global.OpenDataFolder = Folder() + "files/";
    Global.OpenDataName = "DECL1.DBD";
    Global.OpenDataPath = Global.OpenDataFolder + Global.OpenDataName;
  }
  // Looks the count up by the file name without its .DBD extension. The test must create FileMgr
  // and its row first, since SetUp makes neither.
  int Times() {
    Query query;
    query.SetSQL("SELECT `Times` FROM `FileMgr` WHERE `FileName` = :Name");
    query.ParamByName("Name").SetAsString("DECL1");
    query.Open();
    return static_cast<int>(query.Fields(0).AsInteger());
  }
};

// In air mode 5301A is written from the 5301 rows although a 5301A row exists, so XX does not
// appear. The 29-byte text is filled to 30 and makes 32 bytes with TR, above the default minimum
// of 24.
TEST_F(FlatConversionTest, WritesTheLayoutOfTheMessageWithoutChecks) {
  AddLayoutRow("5301", 10, "X", 2, "TR");
  AddLayoutRow("5301", 20, "A", 30, "", 5);
  AddLayoutRow("5301", 30, "E", 0, "");
  AddLayoutRow("5301A", 10, "X", 2, "XX");
  PutEntry(5, "AIR TRANSIT DECLARATION FIELD");
  Global.AirMode = true;
  const std::vector<std::string> lines = WriteFlatEDIFileOfMessage(data, "5301A");
  EXPECT_EQ(lines, (std::vector<std::string>{"TRAIR TRANSIT DECLARATION FIELD "}));
  Global.AirMode = false;
  EXPECT_TRUE(WriteFlatEDIFileOfMessage(data, "5301A").empty());
}

TEST_F(FlatConversionTest, TheCheckRunsTheRulesOfTheLayoutOverTheOpenDataFile) {
  AddLayoutRow("5105A", 10, "X", 2, "HD");
  AddLayoutRow("5105A", 20, "A", 30, "", 5, "5105A901");
  AddLayoutRow("5105A", 30, "A", 30, "", 6, "00000901");
  AddLayoutRow("5105A", 40, "E", 0, "");
  PutEntry(5, "AIR IMPORT DECLARATION FIELD");
  Global.AirMode = true;
  Global.Settings.Switches["AirEDIAMode"] = true;
  Global.DataIEType = Global.IEType = "I";
  // The failed rule on the empty field 6 does not stop the conversion: the record is still
  // returned, and the memo names the field as <6>.
  const LogicalCheckResult result = RunLogicalCheck();
  EXPECT_EQ(result.MessageCode, "5105A");
  EXPECT_EQ(result.FirstRecords.size(), 1u);
  EXPECT_EQ(result.Memo,
            (std::vector<std::string>{"00000901：<6> [空白] 資料錯誤 !"_b5,
                                      "          此項資料不能為空白。"_b5, "5105A 資料邏輯檢查失敗。"_b5}));
  PutEntry(6, "FILLED");
  EXPECT_EQ(RunLogicalCheck().Memo, (std::vector<std::string>{"邏輯檢查沒有錯誤。"_b5}));
}

TEST_F(FlatConversionTest, TheExpressMessageRunsTwiceAndSavesTheFirstRecords) {
  std::vector<std::string> codes;
  test::ScopedHooks hooks;
  // The hook takes the place of the real check and conversion, so the test needs no layout rows
  // and can record the order of the codes.
  hooks.Install(&FlatConversionHooks::CheckAndConvertMessage, [&](const std::string& code) {
    codes.push_back(code);
    FlatCheckRun run;
    run.Records = {"REC " + code};
    return run;
  });
  Global.AirMode = true;
  Global.DataIEType = "Y";
  Global.IEType = "E";
  const LogicalCheckResult result = RunLogicalCheck();
  EXPECT_EQ(codes, (std::vector<std::string>{"5205H", "5205D"}));
  EXPECT_EQ(result.FirstRecords, (std::vector<std::string>{"REC 5205H"}));
  EXPECT_EQ(result.SecondRecords, (std::vector<std::string>{"REC 5205D"}));
  EXPECT_EQ(result.Memo, (std::vector<std::string>{"邏輯檢查沒有錯誤。"_b5}));
}

TEST_F(FlatConversionTest, OnlyASavedFileCountsASend) {
  CreateMainTable("FileMgr");
  PutCode("FileMgr", {{"FilePath", Global.OpenDataFolder}, {"FileName", "DECL1"}, {"OPName", "OP"}});
  const std::vector<std::string> records = {"LINE1", "LINE2"};
  // A folder stands where the file should go: the save fails and is given up.
  std::filesystem::create_directories(FolderPath() / "taken.203");
  // The answer has to be queued before the save, which asks the user when the file cannot be
  // written.
  ui->Answer(mrCancel);
  EXPECT_FALSE(SaveLogicalCheckRecords(records, Folder() + "taken.203"));
  EXPECT_EQ(Times(), 0);
  ASSERT_TRUE(SaveLogicalCheckRecords(records, Folder() + "decl1.203"));
  EXPECT_EQ(Times(), 1);
  // Binary mode keeps the CR LF pairs as they are; the last line ends with one too.
  std::ifstream in(FolderPath() / "decl1.203", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "LINE1\r\nLINE2\r\n");
}

}  // namespace
}  // namespace vyr
