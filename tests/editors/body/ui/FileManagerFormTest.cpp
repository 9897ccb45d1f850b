// The line-item editor's file-manager command and its F6 keys offscreen,
// over the starter import master form, with the real data-file writer and
// reader.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTest>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "session/datafile/DataFileLoading.h"
#include "session/workfiles/WorkFileHooks.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class FileManagerFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    InstallDataFileServices();
    Global.FileManager = true;
    Global.WorkFileSlots[0].Folder = Folder();
    Global.OpenDataPath = Folder() + "A1150001.DBD";
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
  }
  void TearDown() override {
    test::ResetDataFileServices();
    ProgramTest::TearDown();
  }
  // Appends an item row to the body shown; the file is then changed.
  static void AddItem(TEditBodyFrm& form, const char* description) {
    Table* item = form.Tables().Body();
    item->Append();
    item->FieldByName(Global.Roles.BodyField("IV00")).SetAsString("1");
    item->FieldByName("F4").SetAsString(description);
    item->Post();
  }
  test::ScopedHooks hooks;
};

// The file manager opens in the editors' call mode only after a changed
// file was written; the file opened there is shown at the row its search
// found, and the open work file deleted there closes the editor.
TEST_F(FileManagerFormTest, TheFileManagerSavesFirstAndFollowsItsResult) {
  TDBDInfo& slot = Global.WorkFileSlots[0];
  // A second data file holding one item "NUTS".
  {
    TEditBodyFrm form;
    ASSERT_TRUE(form.LoadLayoutTables());
    AddItem(form, "NUTS");
    form.Tables().Close();
    ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
    std::filesystem::rename(ToFsPath(Folder() + "A1150001.DBD"), ToFsPath(Folder() + "A1150002.DBD"));
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.First();
    item.Delete();
    ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
  }
  std::vector<int> modes;
  bool changedWhenShown = true, savedWhenShown = false;
  std::function<FileManagerResult()> choose;
  hooks.Install(&WorkFileHooks::ShowFileManager, [&](int databaseMode, int callMode) {
    modes = {databaseMode, callMode};
    changedWhenShown = slot.Modified;
    savedWhenShown = std::filesystem::exists(ToFsPath(Folder() + "A1150001.DBD"));
    return choose();
  });
  Global.DatabaseMode = 2;
  TEditBodyFrm form;
  ASSERT_NE(test::OpenActiveEditor(form), nullptr);
  AddItem(form, "BOLTS");
  ASSERT_TRUE(slot.Modified);

  choose = [&] {
    EXPECT_TRUE(LoadOrCreateDataFile(Folder() + "A1150002.DBD", false, false, false));
    return FileManagerResult{true, 2, 1, 4};
  };
  ui->Answer(mrYes);
  form.findChild<QAction*>("MenuFileManager")->trigger();
  EXPECT_EQ(modes, (std::vector<int>{2, 3}));
  EXPECT_FALSE(changedWhenShown);
  EXPECT_TRUE(savedWhenShown);
  EXPECT_TRUE(form.isVisible());
  ASSERT_NE(form.Tables().Body(), nullptr);
  EXPECT_EQ(form.Tables().Body()->RecordCount(), 1);
  EXPECT_EQ(form.Tables().Body()->FieldByName("F4").AsString(), "NUTS");
  EXPECT_EQ(Global.OpenDataPath, Folder() + "A1150002.DBD");

  // The open file deleted in the file manager, none opened instead.
  choose = [] {
    Global.OpenDataPath.clear();
    return FileManagerResult{};
  };
  form.findChild<QAction*>("MenuFileManager")->trigger();
  EXPECT_FALSE(form.isVisible());
}

// Cancel at the save prompt and a write that fails keep the editor with its
// edits and open no file manager; No throws the edits away and closes it.
TEST_F(FileManagerFormTest, CancelNoAndAFailedWriteOpenNoFileManager) {
  TDBDInfo& slot = Global.WorkFileSlots[0];
  int shown = 0;
  hooks.Install(&WorkFileHooks::ShowFileManager, [&](int, int) {
    ++shown;
    return FileManagerResult{};
  });
  struct Case {
    const char* name;
    int answer;
    bool folderIsFile;
    bool visible, modified;
  } cases[] = {
      {"cancel", mrCancel, false, true, true},
      {"failed write", mrYes, true, true, true},
      {"no", mrNo, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slot.Folder = c.folderIsFile ? WriteFile("notafolder") + "/" : Folder();
    TEditBodyFrm form;
    ASSERT_TRUE(form.LoadLayoutTables());
    form.show();
    AddItem(form, "BOLTS");
    ui->Answer(c.answer);
    if (c.folderIsFile) ui->Answer(mrCancel);  // the writer's offer to save elsewhere
    form.LoadDataSBtnClick();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(form.isVisible(), c.visible);
    EXPECT_EQ(slot.Modified, c.modified);
    slot.Modified = false;
    form.close();
  }
}

// Started with MGR=YES, the editor opens the file manager once as it first
// shows, and the value is used up.
TEST_F(FileManagerFormTest, MgrYesOnTheCommandLineOpensTheFileManagerOnce) {
  int shown = 0;
  hooks.Install(&WorkFileHooks::ShowFileManager, [&](int, int) {
    ++shown;
    return FileManagerResult{true, 2, 1, 4};
  });
  for (const char* mgr : {"", "no", "Yes"}) {
    SCOPED_TRACE(mgr);
    shown = 0;
    Global.CommandLine.Mgr = mgr;
    TEditBodyFrm form;
    ASSERT_NE(test::OpenActiveEditor(form), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, std::string(mgr) == "Yes" ? 1 : 0);
    EXPECT_EQ(Global.CommandLine.Mgr, std::string(mgr) == "Yes" ? "" : mgr);
    form.hide();
    form.show();
    QCoreApplication::processEvents();
    EXPECT_LE(shown, 1);
    form.close();
  }
  Global.CommandLine.Mgr.clear();
}

// Shift+F6 saves and Ctrl+F6 sums; neither on a read-only file.
TEST_F(FileManagerFormTest, ShiftAndCtrlF6SaveAndSumUnlessReadOnly) {
  TDBDInfo& slot = Global.WorkFileSlots[0];
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    std::filesystem::remove(ToFsPath(Folder() + "A1150001.DBD"));
    TEditBodyFrm form;
    TMKGrid* grid = test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    form.ReadOnlyData = readOnly;
    int sums = 0;
    QObject::connect(form.findChild<QAction*>("DoSumTotal"), &QAction::triggered, [&sums] { ++sums; });
    AddItem(form, "BOLTS");
    if (!readOnly) ui->Answer(mrYes);
    QTest::keyClick(grid, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(slot.Modified, readOnly);
    EXPECT_EQ(std::filesystem::exists(ToFsPath(Folder() + "A1150001.DBD")), !readOnly);
    QTest::keyClick(grid, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(sums, readOnly ? 0 : 1);
    slot.Modified = false;
    form.close();
  }
}

}  // namespace
}  // namespace vyr
