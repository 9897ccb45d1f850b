/*
 * Checks the helpers around an open data file: number and line texts, the EntryParam file, path
 * limits, order numbers, underline options and the saved file context. The database cases run once
 * for each engine, and SetUp sets the database mode to match the engine before the tables are
 * created. State passes through Global, so the load and restore or push and pop calls have to come
 * in pairs.
 */
#include "common/datafile/DataFileContext.h"

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

TEST(DataFileContextTexts, TrimNumberZerosAndJoinLines) {
  // Leading blanks and surplus zeros go at both ends, and so does a point with nothing after it,
  // but one zero stays before the point: "000.50" gives "0.5".
  const std::pair<std::string, std::string> numbers[] = {
      {"  12.500000", "12.5"}, {"0.500000", "0.5"}, {"0.000000", "0"}, {"000.50", "0.5"}, {"120.00", "120"}};
  for (const auto& [text, expected] : numbers) EXPECT_EQ(TrimNumberZeros(text), expected) << text;

  // Two Chinese lines join directly, while a line in Latin letters gets one blank between it and
  // its neighbour. Empty lines add nothing, and true leaves the blank out.
  EXPECT_EQ(JoinLinesAsText({"品名"_b5, "規格"_b5}, false), "品名規格"_b5);
  EXPECT_EQ(JoinLinesAsText({" ABC", "", "DEF "}, false), "ABC DEF");
  EXPECT_EQ(JoinLinesAsText({"ABC", "規格"_b5}, false), "ABC 規格"_b5);
  EXPECT_EQ(JoinLinesAsText({"ABC", "DEF"}, true), "ABCDEF");
}

class DataFileContextTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it must be checked here before
    // db is used.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    db->CreateCataloguedTables();
  }
};

TEST_P(DataFileContextTest, EntryParamValueChangesOnlyAnExistingDifferentKey) {
  const std::string file = WriteFile("EntryParam.BIN", "SuspendEntry=#1\r\nLockedByEDI=No\r\n");
  // The unchanged time shows that a refused update does not rewrite the file.
  const auto stamp = std::filesystem::last_write_time(ToFsPath(file));
  EXPECT_FALSE(UpdateEntryParamValue(Folder(), "LockedByEDI", "No"));
  EXPECT_FALSE(UpdateEntryParamValue(Folder(), "lockedbyedi", "Yes")) << "case counts";
  EXPECT_FALSE(UpdateEntryParamValue(Folder(), "Other", "1")) << "keys are never added";
  EXPECT_EQ(std::filesystem::last_write_time(ToFsPath(file)), stamp);
  EXPECT_TRUE(UpdateEntryParamValue(Folder(), "LockedByEDI", "Yes"));
  EXPECT_TRUE(UpdateEntryParamValue(Folder(), "SuspendEntry", ""));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  EXPECT_EQ(bytes, "SuspendEntry=\r\nLockedByEDI=Yes\r\n");
  EXPECT_FALSE(UpdateEntryParamValue(Folder() + "none", "LockedByEDI", "Yes"));
}

TEST_P(DataFileContextTest, PathLimitsAndOrderNumbers) {
  int status = 0;
  std::string result;
  std::string chinese;
  for (int i = 0; i < 20; ++i) chinese += "報"_b5;
  // A name of 20 Chinese characters (40 bytes) is offered its first 15.
  ui->Answer(mrOk);
  // Status 1 means the path in result can be used, and 4 that it was refused. The name is measured
  // in bytes, so 30 bytes keep 15 whole characters.
  CheckDataFilePathLimits(Folder() + chinese + ".DBD", 2, status, result);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(result, Folder() + chinese.substr(0, 30) + ".DBD");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("不可以超過 30 個英文字母"), std::string::npos);
  CheckDataFilePathLimits(Folder() + std::string(30, 'A') + ".DBD", 2, status, result);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(result, Folder() + std::string(30, 'A') + ".DBD");
  // A name of exactly 30 bytes passes without a question, so the count stays at one.
  EXPECT_EQ(ui->Messages().size(), 1u);
  ui->Answer(mrCancel);
  CheckDataFilePathLimits(Folder() + std::string(31, 'A') + ".DBD", 2, status, result);
  EXPECT_EQ(status, 4);
  // Now 80 characters or 160 bytes, enough for the 150 bytes cut off below, which end between two
  // characters.
  for (int i = 0; i < 60; ++i) chinese += "報"_b5;
  // A new file's folder may take what the registry holds, and no more.
  const std::string longFolder = "/" + chinese.substr(0, 150) + "/";
  CheckDataFilePathLimits(longFolder + "A.DBD", 1, status, result);
  EXPECT_EQ(status, 1);
  // With its two slashes this folder is 256 bytes long and is refused, where the 152 bytes above
  // were accepted.
  CheckDataFilePathLimits("/" + std::string(254, 'F') + "/A.DBD", 1, status, result);
  EXPECT_EQ(status, 4);
  CheckDataFilePathLimits(Folder() + "A'B.DBD", 2, status, result);
  EXPECT_EQ(status, 4);

  Table registry("FileMgr");
  registry.Open();
  test::AppendRow(registry, {{"FilePath", Variant(std::string("/data/"))},
                             {"FileName", Variant(std::string("SELF"))},
                             {"OPName", Variant(std::string("A"))},
                             {"OrderNo", Variant(std::string("ORD1"))}});
  registry.Close();
  EXPECT_TRUE(CheckOrderNoUnique("/data/", "SELF", "ORD1")) << "the file's own row does not count";
  // A blank order number is never a duplicate.
  EXPECT_TRUE(CheckOrderNoUnique("/data/", "OTHER", "  "));
  ui->Answer(mrOk);
  EXPECT_FALSE(CheckOrderNoUnique("/data/", "OTHER", "ORD1"));
  ui->Answer(mrIgnore);
  // Ignore lets the duplicate through, where OK above did not.
  EXPECT_TRUE(CheckOrderNoUnique("", "", "ORD1"));
}

TEST_P(DataFileContextTest, FileContextAndUnderlineOptions) {
  test::CreateEntry(Folder());
  ASSERT_TRUE(WriteEntryFieldIn(Folder(), kUnderlineEntry, "N"));
  ASSERT_TRUE(WriteEntryFieldIn(Folder(), kBigBUnderlineEntry, "Y"));
  Global.DefaultPrintUnderLine = true;
  Global.PrintUnderLine = true;
  // These values differ from what the file's entries and the settings give, so the load has
  // something to change and the restore something to bring back.
  Global.UnderLineKeepPos = true;
  LoadUnderlineOptions(Folder());
  EXPECT_FALSE(Global.PrintUnderLine);
  EXPECT_TRUE(Global.BigBPrintUnderline);
  EXPECT_FALSE(Global.UnderLineKeepPos) << "the settings default";
  RestoreUnderlineOptions();
  EXPECT_TRUE(Global.PrintUnderLine);
  EXPECT_TRUE(Global.UnderLineKeepPos);

  Global.LockedByEDI = true;
  Global.DataFileReadOnly = true;
  Global.OPName = "OP1";
  Global.DataIEType = "E";
  Global.UserDefaultIEType = "I";
  // Push saves the current values and then gives some of them a new file's start: the lock flag is
  // cleared, the login user comes from OPName and the type from the user's default.
  PushFileContext();
  EXPECT_FALSE(Global.LockedByEDI);
  EXPECT_EQ(Global.DataLoginUser, "OP1");
  EXPECT_EQ(Global.DataIEType, "I");
  EXPECT_TRUE(Global.DataFileReadOnly) << "saved but not reset";
  // Changed by hand so that the pop has to restore it.
  Global.DataFileReadOnly = false;
  PopFileContext();
  EXPECT_TRUE(Global.LockedByEDI);
  EXPECT_TRUE(Global.DataFileReadOnly);
  EXPECT_EQ(Global.DataIEType, "E");
}

INSTANTIATE_TEST_SUITE_P(Engines, DataFileContextTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
