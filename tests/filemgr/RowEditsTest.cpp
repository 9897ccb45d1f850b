/*
 * Checks the row-edit helpers at two levels. The text builders are called directly with dates and
 * declaration numbers. The edit rules run against a registry table in the test database and a work
 * folder for the header. In the database tests a value is stored first and then read back through
 * a table or the file system, so the result is judged by what was kept as well as by the return
 * value.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/HeaderWorkFolder.h"
#include "filemgr/RowEdits.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

// The year is counted from 1911, so 2026 gives 115. The line before the values is a template with
// one caret group per part, and it stays whole even when a short number such as AA1234 fills just
// the first three groups.
TEST(RowEditTextsTest, DatesAndDeclarationNumbers) {
  EXPECT_EQ(FileMgrHeaderDateText(EncodeDate(2026, 3, 5)), "^__  ^_  ^_\r\n115  03  05");
  EXPECT_EQ(FileMgrHeaderDateText(0), "");
  EXPECT_EQ(FileMgrHeaderDeclNoText("AA12345678901X"),
            "^_    ^_    ^_     ^__     ^____\r\nAA    12    34     567     8901X");
  EXPECT_EQ(FileMgrHeaderDeclNoText("AA1234"), "^_    ^_    ^_     ^__     ^____\r\nAA    12    34");
}

class RowEditsTest : public test::MainDatabaseTest {};

TEST_F(RowEditsTest, ADateEditClearsTimesAndRenamingOntoAFileAsks) {
  db->CreateCataloguedTables();
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString("/d/");
  rows.FieldByName("FileName").SetAsString("R1");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.FieldByName("Times").SetAsInteger(10203);
  rows.FieldByName("AppDate").SetAsDateTime(EncodeDate(2026, 3, 1));
  rows.Post();
  rows.Edit();
  // The new date equals the old one passed in, so nothing is cleared. The next call sees 2 March
  // against 1 March and clears Times.
  EXPECT_FALSE(ClearTimesAfterDateEdit(rows, EncodeDate(2026, 3, 1), 0));
  rows.FieldByName("AppDate").SetAsDateTime(EncodeDate(2026, 3, 2));
  EXPECT_TRUE(ClearTimesAfterDateEdit(rows, EncodeDate(2026, 3, 1), 0));
  rows.Post();
  EXPECT_EQ(rows.FieldByName("Times").AsInteger(), 0);

  const std::string oldPath = WriteFile("OLD.DBD"), taken = WriteFile("TAKEN.DBD");
  EXPECT_TRUE(ConfirmRenameTarget(oldPath, Folder() + "FREE.DBD"));
  // The answer is queued before the call, because the question is asked inside it.
  ui->Answer(mrNo);
  EXPECT_FALSE(ConfirmRenameTarget(oldPath, taken));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(oldPath)));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(taken)));
}

TEST_F(RowEditsTest, ReleaseValuesGoIntoTheHeaderWithTheYearsMarker) {
  const std::string work = test::MakeHeaderWorkFolder(Folder());
  *Global.Roles.NumberRole("EY96") = 20096;
  *Global.Roles.NumberRole("EY36") = 20036;
  // The table is opened afresh on each call, so the text comes from the work folder and not from
  // an earlier cursor.
  const auto entry = [&](int no) {
    Table table("Entry", work);
    table.Open();
    return table.FindKey({Variant(static_cast<std::int64_t>(no))}) ? table.FieldByName("Data").AsString()
                                                                   : std::string("<none>");
  };
  // 2010 minus 1911 is 99, a two-digit year with the marker "^_". The 2011 date below gives 100
  // and needs "^__".
  ASSERT_TRUE(StoreEntryRocDate(work, "C2", EncodeDate(2010, 12, 31)));
  EXPECT_EQ(entry(20096), "^_  ^_  ^_\r\n99  12  31");
  EXPECT_EQ(entry(20036), "C2");
  ASSERT_TRUE(StoreEntryRocDate(work, "C1", EncodeDate(2011, 1, 3)));
  EXPECT_EQ(entry(20096), "^__  ^_  ^_\r\n100  01  03");
}

}  // namespace
}  // namespace vyr
