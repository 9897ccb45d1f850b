#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QAction>

#include "common/Global.h"
#include "common/files/ErrorLogs.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/MKGrid.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/DeleteFiles.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class DeleteFilesTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    ForgetFileMgrFilters();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.CanAgent = Global.CanUpdate = Global.CanDelete = true;
    Global.OPName = "ANN";
    Global.AEOMode = true;
    Global.VYRDBDLogPath = Folder() + "log";
    std::filesystem::create_directories(FolderPath() / "log");
  }
  void TearDown() override {
    ForgetFileMgrFilters();
    MainDatabaseTest::TearDown();
  }
  // Registry rows of files in the test folder; their bookmarks in order.
  std::vector<std::string> AddRows(Table& rows, std::initializer_list<const char*> names) {
    rows.Open();
    for (const char* name : names) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString(Folder());
      rows.FieldByName("FileName").SetAsString(name);
      rows.FieldByName("OPName").SetAsString("ANN");
      rows.FieldByName("IEType").SetAsString("I");
      rows.Post();
    }
    std::vector<std::string> marks;
    for (rows.First(); !rows.Eof(); rows.Next()) marks.push_back(rows.GetBookmark());
    return marks;
  }
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    LoadTextLines(DBDAccessLogPath(), lines);
    return lines;
  }
};

// 刪除檔案 in the window: the registry row goes first and its data file
// only when the row went. A row another workstation holds keeps its file;
// every row tried is in the access log, whether or not a file was there.
TEST_F(DeleteFilesTest, ARowThatCannotBeDeletedKeepsItsFile) {
  WriteFile("D1.DBD");
  WriteFile("D2.DBD");
  Table seed("FileMgr");
  AddRows(seed, {"D1", "D2", "D3"});
  seed.Close();
  // Another cursor holds D2 in edit, as a second workstation would.
  Table other("FileMgr");
  other.Open();
  ASSERT_TRUE(other.Locate("FileName", {"D2"}));
  other.Edit();

  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  form.Grid()->SelectAllRows();
  ui->Answer(mrYes);
  form.findChild<QAction*>("DeleteFileItem")->trigger();
  ASSERT_EQ(ui->Messages().size(), 1u);

  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "D1.DBD"));
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "D2.DBD"));
  other.Cancel();
  other.Refresh();
  ASSERT_EQ(other.RecordCount(), 1);
  other.First();
  EXPECT_EQ(other.FieldByName("FileName").AsString(), "D2");
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  for (const char* name : {"D1.DBD", "D2.DBD", "D3.DBD"})
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(Folder() + name) != std::string::npos;
    })) << name;
}

TEST_F(DeleteFilesTest, NoDeletesNothing) {
  WriteFile("D1.DBD");
  Table rows("FileMgr");
  const std::vector<std::string> marks = AddRows(rows, {"D1"});
  ui->Answer(mrNo);
  EXPECT_EQ(DeleteRegisteredFiles(rows, marks, false), 0);
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "D1.DBD"));
  EXPECT_EQ(rows.RecordCount(), 1);
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace
}  // namespace vyr
