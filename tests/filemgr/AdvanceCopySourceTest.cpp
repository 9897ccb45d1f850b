/*
 * Puts one row at a time into a work table, asks AdvanceCopySourceOfRow for the file to copy from,
 * and checks both the returned path and the message shown. The cases vary the open data path and
 * the row's file name, while the row's folder stays the test folder. A refusal returns an empty
 * string with exactly one new message.
 */
#include "filemgr/AdvanceCopySource.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class AdvanceCopySourceTest : public test::ProgramTest {};

TEST_F(AdvanceCopySourceTest, TheRowsDataFileOnlyWithAFileOpenAndTheRowsFilePresent) {
  TableDef def;
  def.Name = "Rows";
  def.Field("FileName", FieldKind::String, 40).Field("FilePath", FieldKind::String, 200);
  test::CreateWorkTable(Folder(), def);
  Table rows("Rows", Folder());
  rows.Open();
  std::ofstream(ToFsPath(Folder() + "A1.DBD")) << "x";

  // A1.DBD is the one file written to disk, so only B2 gets the missing-file message.
  const struct {
    const char* open;
    const char* name;
    const char* message;  // empty: the row's file is the source
  } cases[] = {
      {"", "A1", "必須先載入檔案才可執行 !"},
      {"open.DBD", "", "必須先選取檔案才可執行 !"},
      {"open.DBD", "B2", "] 檔案不存在 !"},
      {"open.DBD", "A1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Global.OpenDataPath = c.open;
    rows.EmptyTable();
    test::AppendRow(rows, {{"FileName", c.name}, {"FilePath", Folder()}});
    // Shown texts pile up over the cases, so each call is measured against the count before it.
    const std::size_t before = ui->Texts().size();
    const std::string source = AdvanceCopySourceOfRow(rows);
    if (*c.message == '\0') {
      EXPECT_EQ(source, Folder() + "A1.DBD");
      EXPECT_EQ(ui->Texts().size(), before);
    } else {
      EXPECT_TRUE(source.empty());
      ASSERT_EQ(ui->Texts().size(), before + 1);
      EXPECT_NE(ui->Texts().back().find(c.message), std::string::npos) << ui->Texts().back();
    }
  }
}

}  // namespace
}  // namespace vyr
