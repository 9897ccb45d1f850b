// The file manager's listing read again: the column widths the user left,
// the row the cursor was on, and the first listing when the window is shown.
#include <gtest/gtest.h>

#include <string>

#include <QHeaderView>

#include "common/Global.h"
#include "common/ui/MKGrid.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"

namespace vyr {
namespace {

class FileMgrListingTest : public test::FileMgrWindowTest {
 protected:
  // The grid column showing a field; -1 when none does.
  static int ColumnOf(TFileMgrQueryFrm& form, const std::string& field) {
    const auto& columns = form.Grid()->Columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (columns[c].FieldName == field) return static_cast<int>(c);
    return -1;
  }
};

// A width dragged on the screen survives every later reading of the list,
// and the layout kept at closing gives it to the next window.
TEST_F(FileMgrListingTest, DraggedWidthsOutliveTheListingAndTheWindow) {
  {
    TFileMgrQueryFrm form(0);
    form.show();
    ASSERT_EQ(ColumnOf(form, "FileName"), 1);
    ASSERT_NE(form.Grid()->columnWidth(1), 233);
    // As a drag of the title's edge does it.
    form.Grid()->horizontalHeader()->resizeSection(1, 233);
    form.Grid()->setColumnWidth(ColumnOf(form, "Note"), 57);
    form.RefreshFileList();
    EXPECT_EQ(form.Grid()->columnWidth(1), 233);
    // A sort and a hidden column read the list and lay out the columns again.
    form.SortFileList("FileName", false);
    form.Grid()->SetSelectedIndex(ColumnOf(form, "AppNo"));
    form.HideCurrentColumn();
    EXPECT_TRUE(form.Grid()->isColumnHidden(ColumnOf(form, "AppNo")));
    EXPECT_EQ(form.Grid()->columnWidth(1), 233);
    EXPECT_EQ(form.Grid()->columnWidth(ColumnOf(form, "Note")), 57);
    form.reject();
  }
  TFileMgrQueryFrm next(0);
  next.show();
  EXPECT_EQ(next.Grid()->columnWidth(ColumnOf(next, "FileName")), 233);
  EXPECT_EQ(next.Grid()->columnWidth(ColumnOf(next, "Note")), 57);
  // Going back to the designed layout drops them.
  next.RestoreDefaultColumns();
  EXPECT_EQ(next.Grid()->columnWidth(ColumnOf(next, "FileName")), 168);
  next.reject();
}

}  // namespace
}  // namespace vyr
