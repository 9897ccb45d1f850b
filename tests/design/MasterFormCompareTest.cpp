/*
 * Checks the text report that sets two master forms against each other, table by table. One side
 * is the work folder; the other is a second folder filled by the tests, or a master-form file read
 * from disk. A table without differences takes one line. A table with differences gets a heading,
 * its differing rows and a closing line, and the tests cut out that part to compare it whole.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "design/MasterFormCompare.h"
#include "design/MasterFormFixture.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/text/TextCodec.h"
#include "support/ProgramPath.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

class MasterFormCompareTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    other_ = Folder() + "other/";
    std::filesystem::create_directories(ToFsPath(other_));
    // Both sides need the same set of tables, even where a test leaves them empty.
    CreateDBTTables(other_);
  }
  void AddOther(const std::string& table, const test::Columns& columns) {
    Table open(table, other_);
    open.Open();
    open.Append();
    for (const auto& [name, value] : columns) open.FieldByName(name).SetValue(value);
    open.Post();
  }
  // The lines under the heading of the table, up to the next empty line.
  Lines Section(const Lines& all, const std::string& heading) {
    // The heading is matched as the start of a line, because the line for a table without
    // differences goes on after it. An empty line ends the section only once the heading has been
    // seen. A heading that never comes gives an empty result.
    Lines section;
    bool in = false;
    for (const std::string& line : all) {
      if (line.rfind(heading, 0) == 0) in = true;
      if (in && line.empty()) break;
      if (in) section.push_back(line);
    }
    return section;
  }
  std::string other_;
};

TEST_F(MasterFormCompareTest, IdenticalFoldersReportNoDifferenceInAnyTable) {
  AddRow("CB20", {{"FormNo", 10}, {"FormName", "A"}});
  AddOther("CB20", {{"FormNo", 10}, {"FormName", "A"}});
  const Lines lines = CompareMasterFormFolders(Work(), "one.DBT", other_, "two.DBT");
  // The size is asserted before the lines are indexed. The table lines run from index 3 for CB20
  // to index 9 for CB25.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Table1 : one.DBT");
  EXPECT_EQ(lines[3], "表單總表(CB20) 沒有不同之處。"_b5);
  EXPECT_EQ(lines[9], "區塊資料(CB25) 沒有不同之處。"_b5);
}

// Form numbers are compared as numbers: 5 and 10 against 10 lists only 5.
TEST_F(MasterFormCompareTest, FormsOnOneSideAndDifferingValuesAreListedInNumberOrder) {
  AddRow("CB20", {{"FormNo", 5}, {"FormName", "A"}});
  // HOffset is equal on both sides and must not be listed; FormDesc alone differs. Compared as
  // text, 10 would sort before 5.
  AddRow("CB20", {{"FormNo", 10}, {"FormName", "B"}, {"FormDesc", "舊"_b5}, {"HOffset", 1.5}});
  AddOther("CB20", {{"FormNo", 10}, {"FormName", "B"}, {"FormDesc", "新"_b5}, {"HOffset", 1.5}});
  AddOther("CB20", {{"FormNo", 12}, {"FormName", "C"}});
  const Lines lines = CompareMasterFormFolders(Work(), "one", other_, "two");
  const std::string dashes(26, '-');
  EXPECT_EQ(
      Section(lines, "表單總表(CB20)"_b5),
      (Lines{"表單總表(CB20)"_b5, "[5] 只在 Table1 才有 !"_b5, "[10] FormDesc(舊)"_b5, "     FormDesc(新)"_b5,
             "[12] 只在 Table2 才有 !"_b5, dashes + " <<表單總表比較結束>> "_b5 + dashes}));
}

TEST_F(MasterFormCompareTest, BlockTextsAndFormulasOfMissingEntriesAreShownWhole) {
  AddRow("CB25", {{"BlockName", "B1"}, {"Memo", "line 1\r\nline 2"}});
  AddOther("CB25", {{"BlockName", "B1"}, {"Memo", "line 1"}});
  AddRow("CB21", {{"EntryNo", 100}, {"EntryName", "A"}, {"Formular", "X=1"}, {"FormularMode", "I"}});
  const Lines lines = CompareMasterFormFolders(Work(), "one", other_, "two");
  EXPECT_EQ(Section(lines, "項次總表(CB21)"_b5)[1], "[100] 只在 Table1 才有 ! 公式：X=1(I)"_b5);
  const Lines blocks = Section(lines, "區塊資料(CB25)"_b5);
  EXPECT_EQ(blocks, (Lines{"區塊資料(CB25)"_b5, "[B1] ", "Table 1 :", "line 1", "line 2",
                           "<< End of Table1.[B1]  >>", "Table 2 :", "line 1", "<< End of Table2.[B1]  >>",
                           std::string(26, '-') + " <<區塊資料比較結束>> "_b5 + std::string(26, '-')}));
}

TEST_F(MasterFormCompareTest, ComparingWithAFileLeavesTheLoadedFormatDatesAndWritesTheLog) {
  Global.WorkMainPath = Work();
  Global.WorkSourcePath = Folder() + "source/";
  Global.WindowsPath = Folder();
  Global.MasterFormFile = Folder() + "main.DBT";
  // These dates differ on purpose from anything set elsewhere in the test, so a read of the other
  // file that left its own dates behind would show.
  Global.MasterFormFormatDate = "0950209";
  Global.MasterFormFileDate = "0940404";
  const std::string starter =
      (std::filesystem::path(VYR_EXECUTABLE).parent_path() / "MasterForms" / "VYRIStarter.DBT").string();
  Lines lines;
  const std::string log = CompareWithMasterFormFile(starter, lines);
  EXPECT_EQ(log, Folder() + "Compare.LOG");
  EXPECT_EQ(Global.MasterFormFormatDate, "0950209");
  EXPECT_EQ(Global.MasterFormFileDate, "0940404");
  Lines written;
  ASSERT_TRUE(LoadTextLines(log, written));
  EXPECT_EQ(written, lines);
  ASSERT_GT(lines.size(), 4u);
  // The work tables are empty, so the first line under the heading at index 3 names a form found
  // only in the file.
  EXPECT_NE(lines[4].find("只在 Table2 才有 !"_b5), std::string::npos);
}

}  // namespace
}  // namespace vyr
