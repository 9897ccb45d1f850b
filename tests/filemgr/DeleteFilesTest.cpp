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

TEST_F(DeleteFilesTest, AFileThatCannotBeDeletedKeepsItsRow) {
  WriteFile("D1.DBD");
  // A folder in the file's place cannot be removed as a file, whoever runs the test.
  std::filesystem::create_directories(FolderPath() / "D2.DBD" / "inside");
  Table rows("FileMgr");
  const std::vector<std::string> marks = AddRows(rows, {"D1", "D2"});
  ui->Answer(mrNo);
  EXPECT_EQ(DeleteRegisteredFiles(rows, marks, false), 0);
  ui->Answer(mrYes);
  EXPECT_EQ(DeleteRegisteredFiles(rows, marks, false), 1);
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "D1.DBD"));
  rows.Refresh();
  ASSERT_EQ(rows.RecordCount(), 1);
  rows.First();
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "D2");
  ASSERT_EQ(ui->Messages().size(), 3u);
  EXPECT_NE(ui->Messages()[2].Text.find(Folder() + "D2.DBD"), std::string::npos);
}

// The access log records the data files deleted: a row whose file was
// already gone is dropped without a deletion in the log.
TEST_F(DeleteFilesTest, TheAccessLogNamesOnlyFilesThatWereDeleted) {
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
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(Folder() + "D1.DBD"), std::string::npos);
}

}  // namespace
}  // namespace vyr
