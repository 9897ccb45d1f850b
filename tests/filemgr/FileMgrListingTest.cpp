// The file manager's listing read again: the column widths the user left,
// the row the cursor was on, the first listing when the window is shown,
// and a window that fits the screen whatever its lists hold.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QScreen>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/ReleaseReplies.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"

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
  static void GoTo(TFileMgrQueryFrm& form, const std::string& name) {
    ASSERT_TRUE(form.FileManagerQuery().Locate("FileName", {Variant(name)}));
    form.Grid()->DataChanged();
  }
  static std::string Current(TFileMgrQueryFrm& form) {
    return form.FileManagerQuery().FieldByName("FileName").AsString();
  }
  // The listed file names in the listing's order.
  static std::string Listed(TFileMgrQueryFrm& form) {
    Query& rows = form.FileManagerQuery();
    const std::string here = rows.GetBookmark();
    std::string names;
    for (rows.First(); !rows.Eof(); rows.Next()) names += rows.FieldByName("FileName").AsString() + " ";
    rows.GotoBookmark(here);
    return names;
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
  // Without the stored design layout the columns stay as they are.
  next.Grid()->horizontalHeader()->resizeSection(ColumnOf(next, "FileName"), 233);
  ForceDeleteFile(PerUserFilePath("FileMgr0.FLE"));
  next.RestoreDefaultColumns();
  EXPECT_EQ(next.Grid()->columnWidth(ColumnOf(next, "FileName")), 233);
  next.reject();
}

// Sorted by release date, a row the refresh releases moves to the end of the
// listing read after it; the cursor stays with its row, found by its key.
TEST_F(FileMgrListingTest, TheReleaseRefreshLeavesTheCursorOnItsRow) {
  test::WriteReleaseReplies(Folder(), {"AA1234567890", "BB12345678901X"});
  Table registry("FileMgr");
  registry.Open();
  for (const auto& [name, appNo] : {std::pair{"A1", "AA1234567890"}, std::pair{"B2", "BB12345678901X"}}) {
    ASSERT_TRUE(registry.Locate("FileName", {Variant(name)}));
    registry.Edit();
    registry.FieldByName("AppNo").SetAsString(appNo);
    registry.FieldByName("AppDate").SetAsDateTime(Today() - 2);
    registry.FieldByName("Times").SetAsInteger(1);
    registry.Post();
  }
  Global.CanUpdate = true;
  Global.Settings.Texts["GlobalSortFName"] = "IEDate";
  TFileMgrQueryFrm form(0);
  form.show();
  ASSERT_EQ(Listed(form), "A1 B2 C3 ");

  // The chosen rows: A1 is released, the cursor stays on C3 and the
  // listing is not read again.
  GoTo(form, "A1");
  form.Grid()->AddCurrentRow();
  GoTo(form, "C3");
  form.FetchEDIStatus(1);
  EXPECT_EQ(Current(form), "C3");

  // The listed rows: B2 is released and the listing read again; C3 moves
  // from the second place to the first.
  form.RefreshFileList();
  ASSERT_EQ(Listed(form), "B2 C3 A1 ");
  GoTo(form, "C3");
  form.FetchEDIStatus(2);
  EXPECT_EQ(Listed(form), "C3 A1 B2 ");
  EXPECT_EQ(Current(form), "C3");
  EXPECT_EQ(form.Grid()->Row(), 1);
  form.reject();
}

// Counts the listings the window reads.
class CountingFileMgrQueryFrm : public TFileMgrQueryFrm {
 public:
  using TFileMgrQueryFrm::TFileMgrQueryFrm;
  int Listings = 0;

 protected:
  bool OpenListing(const FileMgrFilterInput& input, const std::string& sortField) override {
    ++Listings;
    return TFileMgrQueryFrm::OpenListing(input, sortField);
  }
};

// The window lists when it is shown, once, with the status boxes the
// settings tick already in force; a later showing lists nothing more. The
// release refresh at showing reads the list again only when it released a
// row.
TEST_F(FileMgrListingTest, ShowingTheWindowListsOnce) {
  Global.Settings.Switches["FMSendEDI"] = true;
  for (const int mode : {0, 2, 3}) {
    SCOPED_TRACE(mode);
    CountingFileMgrQueryFrm form(mode);
    EXPECT_EQ(form.Listings, 0);
    form.show();
    EXPECT_EQ(form.Listings, 1);
    EXPECT_EQ(form.RowCount(), 1);
    form.hide();
    form.show();
    EXPECT_EQ(form.Listings, 1);
    form.reject();
  }

  Global.Settings.Switches["AutoGetIEDate"] = true;
  Table registry("FileMgr");
  registry.Open();
  ASSERT_TRUE(registry.Locate("FileName", {Variant("B2")}));
  registry.Edit();
  registry.FieldByName("AppNo").SetAsString("BB12345678901X");
  registry.FieldByName("AppDate").SetAsDateTime(Today() - 2);
  registry.Post();
  Global.CanUpdate = true;
  for (const auto& [declNo, listings] : {std::pair{"CC1234567890", 1}, std::pair{"BB12345678901X", 2}}) {
    SCOPED_TRACE(declNo);
    test::WriteReleaseReplies(Folder(), {declNo});
    CountingFileMgrQueryFrm form(0);
    form.show();
    EXPECT_EQ(form.Listings, listings);
    EXPECT_EQ(form.Grid()->SelectedRows().size(), 1U);
    form.reject();
  }
  registry.Refresh();
  ASSERT_TRUE(registry.Locate("FileName", {Variant("B2")}));
  EXPECT_FALSE(registry.FieldByName("IEDate").IsNull());
}

// A customer's full name in the customer combo does not push the window's
// right edge, with its exit button, past a screen 1366 pixels wide, with any
// of the six filter groups shown; the window takes the screen's width from
// its left edge.
TEST_F(FileMgrListingTest, LongCustomerNamesKeepTheWindowOnTheScreen) {
  Table customers("Customer");
  customers.Open();
  customers.Append();
  customers.FieldByName("Code").SetAsString("CA1");
  customers.FieldByName("CName").SetAsString(
      Utf8ToBig5("台灣塑膠工業股份有限公司桃園廠第二倉儲物流中心進口部"));
  customers.Post();
  TFileMgrQueryFrm form(0);
  form.show();
  auto* combo = form.findChild<QComboBox*>("CustomerCBox");
  ASSERT_EQ(combo->count(), 2);
  combo->setCurrentIndex(1);
  for (int group = 0; group < 6; ++group) {
    form.SwitchFilterPanel();
    QApplication::processEvents();
    SCOPED_TRACE(form.FilterPanelMode());
    EXPECT_LE(form.minimumSizeHint().width(), 1366);
  }
  // The window starts at the screen's left edge.
  EXPECT_EQ(form.frameGeometry().left(), form.screen()->availableGeometry().left());
  form.reject();
}

}  // namespace
}  // namespace vyr
