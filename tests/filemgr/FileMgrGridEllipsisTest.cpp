#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "edi/flat/replies/StatusQueries.h"
#include "filemgr/FileMgrEllipses.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

TEST(FileMgrEllipsisTest, NumberColumnsAskTheStatusOfTheirKind) {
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
  int column = -1;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].FieldName == field) column = static_cast<int>(i);
  ASSERT_GE(column, 0) << field << " is not shown";
  const QModelIndex cell =
      grid.model()->index(grid.currentIndex().isValid() ? grid.currentIndex().row() : 0, column);
  grid.setCurrentIndex(cell);
  if (!grid.findChild<QAction*>("EditButton")) grid.edit(cell);
  auto* button = grid.findChild<QAction*>("EditButton");
  ASSERT_NE(button, nullptr) << field << " has no ellipsis";
  button->trigger();
  QApplication::processEvents();
}

TEST_F(FileMgrGridEllipsisTest, TheAppNoEllipsisAsksTheStatusFormWithTheRowAndTakesOnlyAnAnswer) {
  std::vector<ClearanceStatusQuery> asked;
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
  Query stored("");
  stored.SetSQL("Select * From `FileMgr` Where `FileName` = :N");
  stored.ParamByName("N").SetAsString(name);
  stored.Open();
  EXPECT_EQ(stored.FieldByName("AppWay").AsString(), "C3");
  EXPECT_DOUBLE_EQ(stored.FieldByName("IEDate").AsDateTime(), EncodeDate(2026, 12, 12));
}

}  // namespace
}  // namespace vyr
