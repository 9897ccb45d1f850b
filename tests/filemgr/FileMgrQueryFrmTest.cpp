#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/tables/RegistryTables.h"
#include "common/ui/MKGrid.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/mainwindow/ui/VYRFrm.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class FileMgrQueryFrmTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    DetectRegistryColumns();
    Global.CanAgent = true;
    Global.OPName = "ANN";
    Table rows("FileMgr");
    rows.Open();
    const std::pair<const char*, int> files[] = {{"B2", 1}, {"A1", 0}, {"C3", 100}};
    for (const auto& [name, times] : files) {
      rows.Append();
      rows.FieldByName("FilePath").SetAsString("/data/");
      rows.FieldByName("FileName").SetAsString(name);
      rows.FieldByName("OPName").SetAsString("ANN");
      rows.FieldByName("Customer").SetAsString(std::string("C") + name);
      rows.FieldByName("Times").SetAsInteger(times);
      rows.Post();
    }
  }
};

TEST_F(FileMgrQueryFrmTest, PickModeWithoutASelectionTakesTheCurrentRow) {
  TFileMgrQueryFrm form(2);
  form.RefreshFileList();
  EXPECT_EQ(form.RowCount(), 3);
  EXPECT_EQ(form.findChild<QLabel*>("CountPanel")->text(), QtFromBig5("共 3 筆"_b5));
  // Sorted by customer: CA1 first.
  form.OKSBtnClick();
  EXPECT_EQ(form.PickedFiles, std::vector<std::string>{"/data/A1.DBD"});
  EXPECT_TRUE(form.Result.Ok);

  // The sent box narrows the listing and is kept in the settings.
  TFileMgrQueryFrm again(2);
  again.RefreshFileList();
  again.findChild<QCheckBox*>("SendEDICBox")->click();
  EXPECT_EQ(again.RowCount(), 1);
  EXPECT_TRUE(Global.Settings.On("FMSendEDI"));
}

TEST_F(FileMgrQueryFrmTest, TheMainWindowsLoadCommandOpensThisWindow) {
  InstallFileManagerForms();
  std::string shown;
  int listed = -1;
  QTimer::singleShot(0, [&] {
    if (auto* form = qobject_cast<TFileMgrQueryFrm*>(QApplication::activeModalWidget())) {
      shown = form->objectName().toStdString();
      listed = form->RowCount();
      form->reject();
    }
  });
  const FileManagerResult result = InstalledWorkFileHooks().ShowFileManager(1);
  InstallHook(&WorkFileHooks::ShowFileManager, {});
  InstallHook(&WorkFileHooks::SetFileManagerIEType, {});
  EXPECT_EQ(shown, "TFileMgrQueryFrm");
  EXPECT_EQ(listed, 3);
  EXPECT_FALSE(result.Ok);
}

TEST_F(FileMgrQueryFrmTest, PressingDOnTheMainWindowOpensThisWindow) {
  InstallFileManagerForms();
  Global.LoggedIn = true;
  Global.CanUpdate = true;
  Global.FileManager = true;
  Global.DatabaseMode = 1;
  TVYRFrm window;
  window.State().TableNameLabel = "VYRI0001";
  window.State().CurrentButtonName = "T_Btn";
  window.DrawState();
  int listed = -1;
  QTimer::singleShot(0, [&] {
    if (auto* form = qobject_cast<TFileMgrQueryFrm*>(QApplication::activeModalWidget())) {
      listed = form->RowCount();
      form->reject();
    }
  });
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  InstallHook(&WorkFileHooks::ShowFileManager, {});
  InstallHook(&WorkFileHooks::SetFileManagerIEType, {});
  EXPECT_EQ(listed, 3);
  EXPECT_TRUE(ui->Messages().empty());
}

}  // namespace
}  // namespace vyr
