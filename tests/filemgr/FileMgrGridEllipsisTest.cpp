/*
 * Checks what the ellipsis button in a grid cell leads to: which query a column starts, what the
 * query is told about the row, and where its answer is stored. The status form is replaced by a
 * hooked function, so each window test records the queries and chooses the answer itself. The
 * first test checks the column mapping alone. The others start from rows the fixture has stamped
 * with known values and follow an answer back into the registry row or into the data file's
 * header.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "edi/flat/replies/StatusQueries.h"
#include "filemgr/FileMgrEllipses.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/HeaderWorkFolder.h"
#include "filemgr/ui/FileManagerBodyFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "formats/datasave/DataFileSave.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

TEST(FileMgrEllipsisTest, NumberColumnsAskTheStatusOfTheirKind) {
  // An empty IEType still gives HAWBNo a status query, and a column with nothing to ask, such as
  // Customer, gives None.
  const struct {
    const char* Field;
    const char* IEType;
    FileMgrEllipsis Expected;
  } cases[] = {
      {"AppNo", "E", FileMgrEllipsis::DeclarationStatus},
      {"MAWBNo", "I", FileMgrEllipsis::DeclarationStatus},
      {"HAWBNo", "", FileMgrEllipsis::DeclarationStatus},
      {"Registration", "E", FileMgrEllipsis::ExportDeclarationStatus},
      {"SONo", "E", FileMgrEllipsis::ExportDeclarationStatus},
      {"ManifestNo", "I", FileMgrEllipsis::DeclarationStatus},
      {"ToDoList", "E", FileMgrEllipsis::WorkPlan},
      {"Customer", "E", FileMgrEllipsis::None},
  };
  for (const auto& c : cases) EXPECT_EQ(FileMgrEllipsisOf(c.Field, c.IEType), c.Expected) << c.Field;
}

class FileMgrGridEllipsisTest : public test::FileMgrWindowTest {
 protected:
  void SetUp() override {
    FileMgrWindowTest::SetUp();
    Global.CanUpdate = true;
    Query update("");
    // Without a Where clause every row gets the same number, date and way, so a test may start
    // from whichever row is current.
    update.SetSQL("Update `FileMgr` Set `AppNo` = :N, `IEDate` = :D, `AppWay` = :W");
    update.ParamByName("N").SetAsString("AA  BB12345678");
    update.ParamByName("D").SetAsDateTime(EncodeDate(2026, 1, 2));
    update.ParamByName("W").SetAsString("C1");
    update.ExecSQL();
  }
  test::ScopedHooks hooks;
};

// Presses the ellipsis of the column's in-place editor on the current row.
void PressEllipsis(TMKGrid& grid, const std::string& field) {
  const auto& columns = grid.Columns();
  // Stays -1 when no column matches. The assertion below then leaves only this helper, and the
  // caller notices through its own count of queries.
  int column = -1;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].FieldName == field) column = static_cast<int>(i);
  ASSERT_GE(column, 0) << field << " is not shown";
  // Keeps the current row and changes only the column; row 0 serves when the grid has no current
  // cell yet.
  const QModelIndex cell =
      grid.model()->index(grid.currentIndex().isValid() ? grid.currentIndex().row() : 0, column);
  grid.setCurrentIndex(cell);
  // Moving to the cell may already have opened its editor, so edit() is called only when no button
  // is found.
  if (!grid.findChild<QAction*>("EditButton")) grid.edit(cell);
  auto* button = grid.findChild<QAction*>("EditButton");
  ASSERT_NE(button, nullptr) << field << " has no ellipsis";
  button->trigger();
  QApplication::processEvents();
}

TEST_F(FileMgrGridEllipsisTest, TheAppNoEllipsisAsksTheStatusFormWithTheRowAndTakesOnlyAnAnswer) {
  std::vector<ClearanceStatusQuery> asked;
  // Empty means the query was refused. The hook captures it by reference, so assigning it later
  // changes the next reply without installing the hook again.
  std::optional<StatusQueryAnswer> answer;
  hooks.Install(&ClearanceStatusHooks::RunStatusQuery, [&](const ClearanceStatusQuery& query) {
    asked.push_back(query);
    return answer;
  });
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  auto* grid = form.findChild<TMKGrid*>("FileManagerDBGrid");
  ASSERT_NE(grid, nullptr);
  PressEllipsis(*grid, "AppNo");
  ASSERT_EQ(asked.size(), 1u);
  const std::string name = form.Rows().FieldByName("FileName").AsString();
  EXPECT_EQ(asked[0].AppNo, "AA  BB12345678");
  EXPECT_EQ(asked[0].Kind, 0);
  EXPECT_EQ(asked[0].IEType, "I");
  EXPECT_EQ(asked[0].DataFilePath, "/data/" + name + ".DBD");
  // Refused: the row stays as it was.
  EXPECT_EQ(form.Rows().FieldByName("AppWay").AsString(), "C1");
  EXPECT_DOUBLE_EQ(form.Rows().FieldByName("IEDate").AsDateTime(), EncodeDate(2026, 1, 2));

  answer = StatusQueryAnswer{"C3", EncodeDate(2026, 12, 12)};
  // Posting the answer meets the grid's own check of the customer code.
  ui->Answer(mrYes);
  PressEllipsis(*grid, "AppNo");
  ASSERT_EQ(asked.size(), 2u);
  // A separate query reads the table itself, so the check covers what was posted and not just what
  // the form holds.
  Query stored("");
  stored.SetSQL("Select * From `FileMgr` Where `FileName` = :N");
  stored.ParamByName("N").SetAsString(name);
  stored.Open();
  EXPECT_EQ(stored.FieldByName("AppWay").AsString(), "C3");
  EXPECT_DOUBLE_EQ(stored.FieldByName("IEDate").AsDateTime(), EncodeDate(2026, 12, 12));
}

// A file-list window writes an answered release into the data file's
// header as well, so registry and declaration agree.
TEST_F(FileMgrGridEllipsisTest, AToolListWritesTheReleaseIntoTheDataFile) {
  Global.Roles.EY[36] = 10036;
  Global.Roles.EY[96] = 10096;
  test::MakeDataFileWorkFolders(Folder());
  const std::string path = Folder() + "A1.DBD";
  {
    const std::string make = Folder() + "make/";
    std::filesystem::create_directories(ToFsPath(make));
    ASSERT_TRUE(MakeWorkTables(make, false, false));
    {
      // This block ends the table's life before the folder is packed into the data file.
      Table entry("Entry", make);
      entry.Open();
      ASSERT_TRUE(WriteEntryField(entry, 10036, "C1"));
    }
    ASSERT_TRUE(datasave::WriteDBDFile(make, path, false, false, false, false, false, false));
  }
  Query moved("");
  // The row must point at the folder where A1.DBD was just written.
  moved.SetSQL("Update `FileMgr` Set `FilePath` = :p Where `FileName` = 'A1'");
  moved.ParamByName("p").SetAsString(Folder());
  moved.ExecSQL();
  std::vector<int> kinds;
  hooks.Install(&ClearanceStatusHooks::RunStatusQuery, [&kinds](const ClearanceStatusQuery& query) {
    kinds.push_back(query.Kind);
    return std::optional<StatusQueryAnswer>(StatusQueryAnswer{"C3", EncodeDate(2026, 12, 12)});
  });
  // Sorting by file name puts A1 on the current row when the window opens.
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  TFileManagerBodyFrm form;
  form.show();
  ASSERT_EQ(form.Rows().FieldByName("FileName").AsString(), "A1");
  const auto& columns = form.findChild<TMKGrid*>("FileManagerDBGrid")->Columns();
  // Calls the click handler directly, without an editor. If the column were missing nothing would
  // be asked, and the check of kinds at the end would fail.
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].FieldName == "ManifestNo") form.FileManagerDBGridEditButtonClick(static_cast<int>(c));
  // Unpacks the file into a folder of its own, so the C3 found there comes from the data file and
  // not from the tables it was made from, which hold C1.
  const std::string read = Folder() + "read/";
  std::filesystem::create_directories(ToFsPath(read));
  ClearWorkFolder(read);
  ASSERT_TRUE(MakeWorkTables(read, false, false));
  ASSERT_TRUE(ReadDBDToFolder(path, read, false, false));
  EXPECT_EQ(ReadEntryFieldIn(read, 10036), "C3");
  // The manifest number is queried by itself (kind 1) on an import row too.
  EXPECT_EQ(kinds, std::vector<int>{1});
  test::ResetDataFileServices();
}

}  // namespace
}  // namespace vyr
