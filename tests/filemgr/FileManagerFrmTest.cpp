// The local database's file manager: the shared window listing through a
// table cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/DataFileHooks.h"
#include "common/Global.h"
#include "common/tables/RegistryTables.h"
#include "common/ui/MKGrid.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/FilterMemory.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/mainwindow/ui/VYRFrm.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class FileManagerFrmTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    ForgetFileMgrFilters();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.CanAgent = true;
    Global.CanUpdate = true;
    Global.OPName = "ANN";
    Global.DatabaseMode = 2;
    Table rows("FileMgr");
    rows.Open();
    // Customers in lower and upper case: the customer index folds them.
    const struct {
      const char *Name, *Customer;
      int Times;
    } files[] = {{"B2", "bee", 1}, {"A1", "CAT", 0}, {"C3", "Ant", 100}, {"d4", "ant", 2}};
    for (const auto& file : files) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString("/data/");
      rows.FieldByName("FileName").SetAsString(file.Name);
      rows.FieldByName("OPName").SetAsString("ANN");
      rows.FieldByName("Customer").SetAsString(file.Customer);
      rows.FieldByName("Times").SetAsInteger(file.Times);
      rows.FieldByName("IEType").SetAsString("I");
      rows.Post();
    }
  }
  void TearDown() override {
    ForgetFileMgrFilters();
    InstallHook(&WorkFileHooks::ShowFileManager, {});
    InstallHook(&WorkFileHooks::SetFileManagerIEType, {});
    InstallHook(&FileMgrHooks::SearchDataFiles, {});
    InstallHook(&FileMgrHooks::ChooseDataFiles, {});
    InstallHook(&FileMgrHooks::ChooseFolder, {});
    InstallHook(&FileMgrHooks::InputText, {});
    InstallHook(&FileMgrHooks::UpdateFileMgrRowFromDBD, {});
    InstallHook(&DataFileHooks::RegisterDBDFile, {});
    MainDatabaseTest::TearDown();
  }

  static std::string Listed(TFileManagerFrm& form) {
    DataSet& rows = form.Rows();
    std::string names;
    for (rows.First(); !rows.Eof(); rows.Next()) names += rows.FieldByName("FileName").AsString() + " ";
    return names;
  }
};

TEST_F(FileManagerFrmTest, ListsInTheSortIndexOrderWithTheSentBoxesAsRecordFilter) {
  Global.Settings.Texts["GlobalSortFName"] = "Customer";
  TFileManagerFrm form(0);
  form.RefreshFileList();
  EXPECT_EQ(form.RowCount(), 4);
  EXPECT_EQ(form.findChild<QLabel*>("CountPanel")->text(), QtFromBig5("共 4 筆"_b5));
  EXPECT_EQ(form.FileManagerTable().IndexName(), "CustomerKey");
  EXPECT_EQ(Listed(form), "C3 d4 B2 A1 ");
  form.SortFileList("FileName", true);
  EXPECT_EQ(Listed(form), "A1 B2 C3 d4 ");
  // A column without an index keeps the order.
  form.SortFileList("Note", true);
  EXPECT_EQ(Listed(form), "A1 B2 C3 d4 ");
  form.findChild<QCheckBox*>("SendEDICBox")->click();
  EXPECT_EQ(form.RowCount(), 2);
  EXPECT_EQ(Listed(form), "B2 d4 ");

  // A typed date is stored through the grid's rule, and the sent count goes.
  DataSet& rows = form.Rows();
  rows.First();
  rows.Edit();
  form.Grid()->GridModel()->StoreText(rows.FieldByName("AppDate"), "115/03/05");
  ui->Answer(mrYes);  // the customer is new
  rows.Post();
  Table check("FileMgr");
  check.Open();
  ASSERT_TRUE(check.Locate("FileName", {Variant("B2")}));
  EXPECT_EQ(check.FieldByName("AppDate").AsDateTime(), EncodeDate(2026, 3, 5));
  EXPECT_EQ(check.FieldByName("Times").AsInteger(), 0);
}

TEST_F(FileManagerFrmTest, PickModeHandsBackTheChosenRowsInListedOrder) {
  Global.Settings.Texts["GlobalSortFName"] = "FileName";
  TFileManagerFrm form(2);
  form.RefreshFileList();
  form.findChild<QPushButton*>("SelectAllBtn")->click();
  form.findChild<QPushButton*>("OkBBtn")->click();
  EXPECT_EQ(form.PickedFiles,
            (std::vector<std::string>{"/data/A1.DBD", "/data/B2.DBD", "/data/C3.DBD", "/data/d4.DBD"}));
  EXPECT_TRUE(form.Result.Ok);
}

TEST_F(FileManagerFrmTest, PressingDOnTheMainWindowOpensTheTableWindowInLocalMode) {
  InstallFileManagerForms();
  Global.LoggedIn = true;
  Global.FileManager = true;
  TVYRFrm window;
  window.State().TableNameLabel = "VYRI0001";
  window.State().CurrentButtonName = "T_Btn";
  window.DrawState();
  std::string shown;
  int listed = -1;
  QTimer::singleShot(0, [&] {
    if (auto* form = qobject_cast<TFileMgrQueryFrm*>(QApplication::activeModalWidget())) {
      shown = form->objectName().toStdString();
      listed = form->RowCount();
      form->reject();
    }
  });
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(shown, "TFileManagerFrm");
  EXPECT_EQ(listed, 4);
  EXPECT_TRUE(ui->Messages().empty());
}

}  // namespace
}  // namespace vyr
