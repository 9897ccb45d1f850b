// Which rows of the file manager are chosen after the listing is read again,
// sorted, shown or its menu opened, and how the window lays out its grid's
// first column and the row count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class FileMgrRowChoiceTest : public test::FileMgrWindowTest {
 protected:
  // The file names of the chosen rows, in the order chosen; the cursor
  // returns to its row.
  static std::vector<std::string> Chosen(TFileMgrQueryFrm& form) {
    Query& rows = form.FileManagerQuery();
    const std::string here = rows.GetBookmark();
    std::vector<std::string> names;
    for (const std::string& mark : form.Grid()->SelectedRows()) {
      rows.GotoBookmark(mark);
      names.push_back(rows.FieldByName("FileName").AsString());
    }
    rows.GotoBookmark(here);
    return names;
  }
  static void GoTo(TFileMgrQueryFrm& form, const std::string& name) {
    ASSERT_TRUE(form.FileManagerQuery().Locate("FileName", {Variant(name)}));
    form.Grid()->DataChanged();
  }
  static std::string Current(TFileMgrQueryFrm& form) {
    return form.FileManagerQuery().FieldByName("FileName").AsString();
  }
};

// The grid's added choice, through the window's menu: the row under the
// cursor joins the chosen ones, and one already chosen is not taken twice.
TEST_F(FileMgrRowChoiceTest, OpeningTheMenuAddsTheCurrentRowOnce) {
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  GoTo(form, "B2");
  form.Grid()->AddCurrentRow();
  GoTo(form, "C3");
  const auto openMenu = [&] {
    form.PopupMenu()->popup(QPoint(0, 0));
    form.PopupMenu()->close();
  };
  openMenu();
  EXPECT_EQ(Chosen(form), (std::vector<std::string>{"B2", "C3"}));
  openMenu();
  EXPECT_EQ(Chosen(form), (std::vector<std::string>{"B2", "C3"}));

  // An empty listing has no row to add.
  Table("FileMgr").EmptyTable();
  form.RefreshFileList();
  openMenu();
  EXPECT_TRUE(form.Grid()->SelectedRows().empty());
}

TEST_F(FileMgrRowChoiceTest, SortingChoosesTheFirstRowOnlyWhenTheSettingAsks) {
  // By file name: A1 leads. Without the setting a sort leaves nothing chosen.
  for (const auto& [firstAfterSort, chosen] :
       {std::pair{true, std::vector<std::string>{"A1"}}, std::pair{false, std::vector<std::string>{}}}) {
    SCOPED_TRACE(firstAfterSort);
    Global.Settings.Switches["FirstAfterFMSort"] = firstAfterSort;
    TFileMgrQueryFrm form(0);
    form.RefreshFileList();
    GoTo(form, "B2");
    form.Grid()->AddCurrentRow();
    GoTo(form, "C3");
    form.SortFileList("FileName", false);
    EXPECT_EQ(Chosen(form), chosen);
  }
}

// A field change reads the listing again: the old choice goes and the row
// it returns to is chosen.
TEST_F(FileMgrRowChoiceTest, AReadListingReturnsToItsRowAndChoosesIt) {
  test::ScopedHooks hooks;
  hooks.Install(&FileMgrHooks::InputText, [](const std::string&, const std::string&, std::string& value) {
    value = "NEW NOTE";
    return true;
  });
  Global.CanUpdate = true;
  TFileMgrQueryFrm form(0);
  form.RefreshFileList();
  form.Grid()->SelectAllRows();
  GoTo(form, "B2");
  const auto& columns = form.Grid()->Columns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].FieldName == "Note") form.Grid()->SetSelectedIndex(static_cast<int>(c));
  // The row passes the check of a post first: its customer is new.
  ui->Answer(mrYesToAll);
  form.ChangeFieldData();
  EXPECT_EQ(form.FileManagerQuery().FieldByName("Note").AsString(), "NEW NOTE");
  EXPECT_EQ(Current(form), "B2");
  EXPECT_EQ(Chosen(form), std::vector<std::string>{"B2"});
}

// At showing, the open data file's row is the only chosen one; with no file
// open, the first listed row is chosen.
TEST_F(FileMgrRowChoiceTest, ShowingTheWindowChoosesTheOpenFilesRowElseTheFirstRow) {
  {
    TFileMgrQueryFrm form(2);
    form.show();
    EXPECT_EQ(Current(form), "A1");
    EXPECT_EQ(Chosen(form), std::vector<std::string>{"A1"});
    // Pick mode hands back the chosen row.
    form.OKSBtnClick();
    EXPECT_EQ(form.PickedFiles, std::vector<std::string>{"/data/A1.DBD"});
  }
  // The open file lives in a real folder; its row is the second by customer.
  Table rows("FileMgr");
  rows.Open();
  rows.Append();
  rows.FieldByName("FilePath").SetAsString(Folder());
  rows.FieldByName("FileName").SetAsString("OPEN");
  rows.FieldByName("OPName").SetAsString("ANN");
  rows.FieldByName("Customer").SetAsString("CB");
  rows.Post();
  WriteFile("OPEN.DBD");
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "OPEN.DBD";
  Global.OpenDataPath = Folder() + "OPEN.DBD";

  TFileMgrQueryFrm form(0);
  form.show();
  EXPECT_EQ(Current(form), "OPEN");
  EXPECT_EQ(Chosen(form), std::vector<std::string>{"OPEN"});
  // Every later reading of the list comes back to it.
  GoTo(form, "C3");
  form.RefreshFileList();
  EXPECT_EQ(Current(form), "OPEN");
  EXPECT_EQ(Chosen(form), std::vector<std::string>{"OPEN"});
  form.reject();
}

TEST_F(FileMgrRowChoiceTest, TenCharacterCustomerCodesWidenTheFirstColumn) {
  for (const auto& [codeWidth, width] : {std::pair{8, 72}, std::pair{10, 84}}) {
    SCOPED_TRACE(codeWidth);
    Global.CustomerCodeWidth = codeWidth;
    TFileMgrQueryFrm form(0);
    form.show();
    EXPECT_EQ(form.Grid()->Columns().front().FieldName, "Customer");
    EXPECT_EQ(form.Grid()->columnWidth(0), width);
    // A later listing keeps the width (and so does the layout kept at
    // closing, which the next window reads).
    form.RefreshFileList();
    EXPECT_EQ(form.Grid()->columnWidth(0), width);
    form.reject();
  }
}

TEST_F(FileMgrRowChoiceTest, TheCountStaysInTheMiddleOfTheBottomPanel) {
  for (const int mode : {0, 2}) {
    TFileMgrQueryFrm form(mode);
    form.show();
    auto* panel = form.findChild<QWidget*>("MainPanel");
    auto* count = form.findChild<QLabel*>("CountPanel");
    ASSERT_TRUE(panel && count);
    for (const int width : {1366, 1920}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " width " << width);
      form.resize(width, 700);
      QApplication::processEvents();
      EXPECT_FALSE(count->text().isEmpty());
      const int middle = count->mapTo(panel, count->rect().center()).x();
      EXPECT_NEAR(middle, panel->rect().center().x(), 2);
    }
    form.reject();
  }
}

}  // namespace
}  // namespace vyr
