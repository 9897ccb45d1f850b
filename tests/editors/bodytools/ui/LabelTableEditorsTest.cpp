// The editors of the breakdown's label tables offscreen: the PO words alone
// or all the words, and a size order made without SEQ rebuilt on opening.
#include "editors/bodytools/ui/LabelTableEditors.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/tables/BreakDownTables.h"
#include "common/tables/SizeOrderRebuild.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class LabelTableEditorsTest : public test::MainDatabaseTest {};

TEST_F(LabelTableEditorsTest, TheWordEditorShowsOneKindOrAllAndDeletingAsks) {
  EnsureBreakDownTables();
  TEditPOStyleFrm poOnly("P");
  ASSERT_NE(poOnly.Rows(), nullptr);
  EXPECT_EQ(poOnly.Rows()->RecordCount(), 9);
  TEditPOStyleFrm all;
  ASSERT_NE(all.Rows(), nullptr);
  EXPECT_EQ(all.Rows()->RecordCount(), 13);
  ui->Answer(mrNo);
  all.DeleteRow();
  EXPECT_EQ(all.Rows()->RecordCount(), 13);
  EXPECT_EQ(ui->Texts().back(), "確定要刪除這筆資料嗎 ?");
}

// A size order made without SEQ: on the shared server it is rebuilt with
// order numbers when its editor opens; local tables are edited as they are.
TEST_F(LabelTableEditorsTest, ASizeOrderWithoutSEQIsRebuiltOnlyOnTheServer) {
  for (const int mode : {1, 2}) {
    Global.DatabaseMode = mode;
    if (DbTableExists("SOrder4")) db->DeleteTable("SOrder4");
    TableDef def{"SOrder4", {}, {}};
    def.Field("SizeOrder", FieldKind::String, 5);
    db->CreateTable(def);
    {
      Table rows("SOrder4", MainDatabaseName());
      rows.Open();
      for (const char* size : {"L", "M"}) {
        rows.Append();
        rows.FieldByName("SizeOrder").SetAsString(size);
        rows.Post();
      }
    }
    TEditSizeOrderFrm form("SOrder4");
    EXPECT_EQ(SizeOrderTableHasSEQ("SOrder4"), mode == 1) << mode;
    ASSERT_NE(form.Rows(), nullptr) << mode;
    EXPECT_EQ(form.Rows()->RecordCount(), 2) << mode;
    EXPECT_EQ(form.SOrder4DBGrid->isHidden(), mode != 1) << mode;
    EXPECT_EQ(form.SOrderDBGrid->isHidden(), mode == 1) << mode;
    EXPECT_FALSE(form.Navigator->isHidden()) << mode;
    EXPECT_TRUE(ui->Texts().empty()) << mode;
  }
}

}  // namespace
}  // namespace vyr
