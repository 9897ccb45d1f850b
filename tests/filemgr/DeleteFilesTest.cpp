#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/ErrorLogs.h"
#include "common/files/TextFiles.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/DeleteFiles.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class DeleteFilesTest : public test::MainDatabaseTest {
 protected:
  // Registry rows of files in the test folder; their bookmarks in order.
  std::vector<std::string> AddRows(Table& rows, std::initializer_list<const char*> names) {
    db->CreateCataloguedTables();
    rows.Open();
    for (const char* name : names) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString(Folder());
      rows.FieldByName("FileName").SetAsString(name);
      rows.FieldByName("OPName").SetAsString("ANN");
      rows.Post();
    }
    std::vector<std::string> marks;
    for (rows.First(); !rows.Eof(); rows.Next()) marks.push_back(rows.GetBookmark());
    return marks;
  }
};

TEST_F(DeleteFilesTest, ARowThatCannotBeDeletedKeepsItsFile) {
  WriteFile("D1.DBD");
  WriteFile("D2.DBD");
  Table rows("FileMgr");
  const std::vector<std::string> marks = AddRows(rows, {"D1", "D2"});
  Table other("FileMgr");
  other.Open();
  ASSERT_TRUE(other.Locate("FileName", {Variant(std::string("D2"))}));
  other.Edit();
  ui->Answer(mrNo);
  EXPECT_EQ(DeleteRegisteredFiles(rows, marks, false), 0);
  ui->Answer(mrYes);
  EXPECT_EQ(DeleteRegisteredFiles(rows, marks, false), 1);
  other.Cancel();
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "D1.DBD"));
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "D2.DBD"));
  rows.Refresh();
  ASSERT_EQ(rows.RecordCount(), 1);
  rows.First();
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "D2");
}

// The access log records every row the command took, also one whose file
// was already gone.
TEST_F(DeleteFilesTest, TheAccessLogNamesEveryRowTaken) {
  Global.AEOMode = true;
  Global.VYRDBDLogPath = Folder() + "log";
  std::filesystem::create_directories(FolderPath() / "log");
  WriteFile("D1.DBD");
  Table rows("FileMgr");
  const std::vector<std::string> marks = AddRows(rows, {"D1", "D3"});
  ui->Answer(mrYes);
  EXPECT_EQ(DeleteRegisteredFiles(rows, marks, false), 2);
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextLines(DBDAccessLogPath(), lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(Folder() + "D1.DBD"), std::string::npos);
  EXPECT_NE(lines[1].find(Folder() + "D3.DBD"), std::string::npos);
}

}  // namespace
}  // namespace vyr
