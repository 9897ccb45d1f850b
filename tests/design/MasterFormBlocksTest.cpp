/*
 * Checks how named text blocks are stored in table CB25 and carried between master-form files. Tab
 * expansion is tested as a plain function, while storing, renaming and deleting run against the
 * work folder. The transfer test is one chain whose order matters: blocks are exported to a file
 * on disk, the file is unpacked into a folder of its own and altered there, and the saved result
 * is imported back over the work tables.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "design/BlockTransfer.h"
#include "design/MasterFormBlocks.h"
#include "design/MasterFormExchange.h"
#include "design/MasterFormFixture.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormWriter.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Two tabs in a row add up: after "a" the first tab fills 7 blanks to the stop and the second a
// full 8, which makes 15. The two-byte character leaves 6 blanks to fill. Expanded text also ends
// in a line break even where the memo had none, while a memo without a tab gains nothing.
TEST(ExpandBlockTabsTest, TabsFillToTheNextEightColumnStop) {
  const struct {
    std::string memo, stored;
  } cases[] = {
      {"\tx", "        x\r\n"},         // byte 1: 8 blanks
      {"a\tb", "a       b\r\n"},        // byte 2: 7 blanks
      {"abcd\tx", "abcd    x\r\n"},     // byte 5: 4 blanks
      {"abcdefg\tx", "abcdefg x\r\n"},  // byte 8: 1 blank
      {"a\t\tb", "a               b\r\n"},
      {"中\tb"_b5, "中      b\r\n"_b5},  // a Chinese character counts two bytes
      // With a tab anywhere every line loses its trailing blanks.
      {"a\tb  \r\nc  \r\n", "a       b\r\nc\r\n"},
      // Without one the memo is stored as typed.
      {"c  \r\nd ", "c  \r\nd "},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandBlockTabs(c.memo), c.stored) << c.memo;
}

class MasterFormBlocksTest : public test::MasterFormFixture {
 protected:
  std::string Memo(const std::string& folder, const std::string& name) {
    Table blocks("CB25", folder);
    blocks.Open();
    return blocks.FindKey({Variant(name)}) ? blocks.FieldByName("Memo").AsString() : "<none>";
  }
};

TEST_F(MasterFormBlocksTest, AStoreIsRefusedWithoutANameOrWithAnotherBlocksName) {
  AddRow("CB25", {{"BlockName", "A"}, {"Memo", "1"}});
  AddRow("CB25", {{"BlockName", "B"}, {"Memo", "2"}});
  EXPECT_EQ(PostBlock(Work(), "", " ", "x", ""), BlockPostResult::NameMissing);
  EXPECT_EQ(PostBlock(Work(), "", "A", "x", ""), BlockPostResult::Duplicate);
  // The second argument is the name the block had before, empty for a new one. Renaming B to A is
  // refused just as adding a second A is.
  EXPECT_EQ(PostBlock(Work(), "B", "A", "x", ""), BlockPostResult::Duplicate);
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"區塊名稱必須先命名 !", "此筆資料的名稱重複 !",
                                                   "此筆資料的名稱重複 !"}));
  // The three refusals must leave both rows and A's memo as they were.
  EXPECT_EQ(ListBlockNames(Work()), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Memo(Work(), "A"), "1");

  // A rename replaces the row: B is gone, C stands in its place, and the tab is expanded on the
  // way into the table.
  EXPECT_EQ(PostBlock(Work(), "B", "C", "a\tb", "n"), BlockPostResult::Stored);
  EXPECT_EQ(ListBlockNames(Work()), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Memo(Work(), "C"), "a       b\r\n");
  DeleteBlock(Work(), "A");
  EXPECT_EQ(ListBlockNames(Work()), (std::vector<std::string>{"C"}));
}

TEST_F(MasterFormBlocksTest, ImportAndExportOverwriteByNameAndANewTargetHoldsOnlyTheChosenBlocks) {
  // ImportBlocks and ExportBlocks are given no work folder, so these paths must be set before
  // either is called.
  Global.WorkMainPath = Work();
  Global.WorkSourcePath = Folder() + "source/";
  std::filesystem::create_directories(ToFsPath(Global.WorkSourcePath));
  AddRow("CB25", {{"BlockName", "KEEP"}, {"Memo", "k"}});
  AddRow("CB25", {{"BlockName", "SAME"}, {"Memo", "mine"}, {"Note", "old"}});
  AddRow("CB25", {{"BlockName", "OTHER"}, {"Memo", "o"}});

  // Export SAME and KEEP into a new file: asked, written, only those two.
  const std::string target = Folder() + "T.DBT";
  std::string path;
  // The answer has to be queued before the call that asks the question.
  ui->Answer(mrYes);
  ASSERT_TRUE(OpenTargetMasterForm(target, path));
  EXPECT_EQ(ExportBlocks({"KEEP", "SAME"}, path), 2);
  const std::string check = Folder() + "check/";
  // Unpacking into a separate folder shows what the file itself holds; OTHER, which was not
  // chosen, must be absent.
  std::filesystem::create_directories(ToFsPath(check));
  CreateDBTTables(check);
  ASSERT_TRUE(ReadDBTFile(target, check, false, true));
  EXPECT_EQ(ListBlockNames(check), (std::vector<std::string>{"KEEP", "SAME"}));

  // The file gets SAME changed; importing it back replaces ours by name.
  {
    Table blocks("CB25", check);
    blocks.Open();
    ASSERT_TRUE(blocks.FindKey({Variant("SAME")}));
    blocks.Edit();
    blocks.FieldByName("Memo").SetAsString("theirs");
    blocks.Post();
  }
  // The import reads the file and not the check folder, so the edit has to be saved first.
  // ImportBlocks names no file either, which is why the source is opened before it.
  ASSERT_TRUE(SaveDBTFile(check, target, false));
  ASSERT_TRUE(OpenSourceMasterForm(target, path));
  EXPECT_EQ(ImportBlocks({"SAME"}), 1);
  EXPECT_EQ(Memo(Work(), "SAME"), "theirs");
  EXPECT_EQ(ListBlockNames(Work()), (std::vector<std::string>{"KEEP", "OTHER", "SAME"}));

  EXPECT_FALSE(OpenSourceMasterForm(Folder() + "NONE.DBT", path));
  EXPECT_EQ(ui->Texts().back(), "找不到來源的主表單檔 !");
  // An extension without a base name does not count as a target name.
  EXPECT_FALSE(OpenTargetMasterForm(Folder() + ".DBT", path));
  EXPECT_EQ(ui->Texts().back(), "接收的主表單檔名稱錯誤 !");
}

}  // namespace
}  // namespace vyr
