// The file manager window's filter panel: what a title click offers and
// what a changed filter reads from the replies.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/FieldCaptions.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/ReleaseReplies.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/render/QtText.h"
#include "support/ScopedHooks.h"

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

// The extra field a user picks is the next window's first choice; the text
// typed for it stays behind with the window.
TEST_F(FileMgrFilterPanelTest, TheChosenExtraFieldIsPreselectedInTheNextWindow) {
  {
    TFileMgrQueryFrm first(0);
    auto* field = first.findChild<QComboBox*>("ExtraFilterCBox");
    EXPECT_EQ(field->currentIndex(), 5);
    field->setCurrentIndex(2);
    emit field->activated(2);
  }
  TFileMgrQueryFrm second(0);
  EXPECT_EQ(second.findChild<QComboBox*>("ExtraFilterCBox")->currentIndex(), 2);
  second.findChild<QLineEdit*>("ExtraFilterEdit")->setText("X");
  second.reject();
  TFileMgrQueryFrm third(0);
  EXPECT_EQ(third.findChild<QComboBox*>("ExtraFilterCBox")->currentIndex(), 2);
  EXPECT_TRUE(third.findChild<QLineEdit*>("ExtraFilterEdit")->text().isEmpty());
}

// A copy made while one customer's files are listed leaves the customer
// and every other filter as they were, also when the copy falls outside
// them.
TEST_F(FileMgrFilterPanelTest, CopiesKeepTheFilters) {
  Query customer("");
  customer.SetSQL("Insert Into `Customer` (`Code`, `CName`) Values ('CX1', 'CX1')");
  customer.ExecSQL();
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(Folder());
  rows.FieldByName("FileName").SetAsString("ABC");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.FieldByName("Customer").SetAsString("CX1");
  rows.FieldByName("IEType").SetAsString("I");
  rows.Post();
  WriteFile("ABC.DBD", "data");
  test::ScopedHooks hooks;
  hooks.Install(&FileMgrHooks::InputText, [](const std::string&, const std::string&, std::string& value) {
    value = "2";
    return true;
  });
  InstallSaveDialog([&](const SaveDialogRequest&) { return SaveDialogAnswer(Folder() + "COPY1.DBD"); });
  const struct {
    const char* command;
    const char* fileTo;  // upper end of the file-name range
    int before, listed;
  } cases[] = {{"MultiCopyItem", "", 1, 3}, {"CopyFileItem", "ABC-3", 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TFileMgrQueryFrm form(0);
    form.RefreshFileList();
    auto* customers = form.findChild<QComboBox*>("CustomerCBox");
    const int chosen = customers->findText("CX1", Qt::MatchStartsWith);
    ASSERT_GT(chosen, 0);
    customers->setCurrentIndex(chosen);
    emit customers->activated(chosen);
    form.findChild<QLineEdit*>("FileToEdit")->setText(QString::fromLatin1(c.fileTo));
    form.RefreshFileList();
    ASSERT_EQ(form.RowCount(), c.before);
    form.findChild<QAction*>(c.command)->trigger();
    EXPECT_EQ(customers->currentIndex(), chosen);
    EXPECT_EQ(form.findChild<QLineEdit*>("FileToEdit")->text(), QString::fromLatin1(c.fileTo));
    EXPECT_EQ(form.RowCount(), c.listed);
    EXPECT_EQ(form.Rows().FieldByName("FileName").AsString(), "ABC");
  }
  InstallSaveDialog(nullptr);
}

}  // namespace
}  // namespace vyr
