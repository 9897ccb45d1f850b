#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/DeleteFiles.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class DeleteFilesTest : public test::MainDatabaseTest {};

TEST_F(DeleteFilesTest, AFileThatCannotBeDeletedKeepsItsRow) {
  db->CreateCataloguedTables();
  WriteFile("D1.DBD");
  // A folder in the file's place cannot be removed as a file, whoever runs the test.
  std::filesystem::create_directories(FolderPath() / "D2.DBD" / "inside");
  Table rows("FileMgr");
  rows.Open();
  for (const char* name : {"D1", "D2"}) {
    rows.Append();
    rows.FieldByName("FilePath").SetAsString(Folder());
    rows.FieldByName("FileName").SetAsString(name);
    rows.FieldByName("OPName").SetAsString("ANN");
    rows.Post();
  }
  std::vector<std::string> marks;
  for (rows.First(); !rows.Eof(); rows.Next()) marks.push_back(rows.GetBookmark());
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

}  // namespace
}  // namespace vyr
