// The file manager window's filter panel: what a title click offers and
// what a changed filter reads from the replies.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/FieldCaptions.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/ReleaseReplies.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

class FileMgrFilterPanelTest : public test::FileMgrWindowTest {};

TEST_F(FileMgrFilterPanelTest, ATitleClickOffersItsColumnAsTheExtraFilter) {
  TFileMgrQueryFrm plain(0);
  plain.RefreshFileList();
  plain.SortByTitle("Customer");
  EXPECT_EQ(plain.FilterPanelMode(), 1);

  Global.Settings.Switches["AutoFilterByField"] = true;
  Global.Settings.Switches["FirstAfterFMSort"] = true;
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  auto* field = form.findChild<QComboBox*>("ExtraFilterCBox");
  form.SortByTitle("Customer");
  EXPECT_EQ(form.FilterPanelMode(), 6);
  EXPECT_EQ(field->currentText(), QtFromBig5(FileMgrFieldCaptionText("Customer")));
  // The first row after the sort is the chosen one.
  ASSERT_EQ(form.Grid()->SelectedRows().size(), 1u);
  EXPECT_EQ(form.Rows().RecNo(), 1);
  EXPECT_EQ(form.Rows().FieldByName("Customer").AsString(), "CA1");
  // A column that cannot be searched leaves the field as it was.
  form.SortByTitle("AppDate");
  EXPECT_EQ(field->currentText(), QtFromBig5(FileMgrFieldCaptionText("Customer")));
}

// A sent declaration registered after the window opened takes its release
// when a filter change lists it, not on a plain refresh.
TEST_F(FileMgrFilterPanelTest, AChangedFilterReadsTheReleaseOfTheListedRows) {
  test::WriteReleaseReplies(Folder(), {"BB12345678901X"});
  Global.Settings.Switches["AutoGetIEDate"] = true;
  Global.CanUpdate = true;
  TFileMgrQueryFrm form(0);
  form.show();

  Query add("");
  add.SetSQL(
      "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `AppNo`, `Times`, `AppDate`) "
      "Values ('/data/', 'NEW', 'ANN', 'BB12345678901X', 1, :d)");
  add.ParamByName("d").SetAsDateTime(Today() - 2);
  add.ExecSQL();
  const auto released = [] {
    Query row("");
    row.SetSQL("Select `AppWay` From `FileMgr` Where `FileName` = 'NEW'");
    row.Open();
    return row.FieldByName("AppWay").AsString();
  };
  form.RefreshFileList();
  EXPECT_EQ(released(), "");
  form.findChild<QCheckBox*>("NotOKDateCBox")->click();
  EXPECT_EQ(released(), "C2");
  EXPECT_EQ(form.RowCount(), 4);
  form.reject();
}

TEST_F(FileMgrFilterPanelTest, TheChosenTypeIsKeptForTheProgram) {
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  auto* type = form.findChild<QComboBox*>("IETypeCBox");
  type->setCurrentIndex(2);
  emit type->activated(2);
  EXPECT_EQ(Global.Settings.Text("FileManagerIEType"), "E");
  EXPECT_EQ(form.RowCount(), 0);
}

// A registry without bill or customer numbers shows their ranges disabled;
// the first group's switch names the group that follows it.
TEST_F(FileMgrFilterPanelTest, RangesOfMissingColumnsAreDisabledAndTheSwitchNamesTheNextGroup) {
  for (const bool present : {true, false}) {
    Global.FileMgrHas.OrderNo = Global.FileMgrHas.CustomNo = Global.FileMgrHas.SendDate = present;
    TFileMgrQueryFrm form(0);
    for (const char* name : {"OrderNoFromEdit", "OrderNoToEdit", "CustomNoFromEdit", "CustomNoToEdit"})
      EXPECT_EQ(form.findChild<QLineEdit*>(name)->isEnabled(), present) << name;
    EXPECT_EQ(form.findChild<QWidget*>("Switch1SBtn")->toolTip(),
              QString::fromUtf8(present ? "使用傳輸日期" : "使用傳輸或放行日期"));
  }
}

}  // namespace
}  // namespace vyr
