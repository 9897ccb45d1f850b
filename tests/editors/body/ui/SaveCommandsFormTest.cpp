// The line-item editor's save and check commands offscreen, over the starter
// import master form, with the real data-file writer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <filesystem>

#include "common/FileHelpers.h"
#include "common/Global.h"
#include "common/RoleFields.h"
#include "common/TableRepair.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class SaveCommandsFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    InstallDataFileServices();
  }
  void TearDown() override {
    test::ResetDataFileServices();
    ProgramTest::TearDown();
  }
  QAction* Command(TEditBodyFrm& form, const char* name) { return form.findChild<QAction*>(name); }
};

// A save whose data file cannot be written (its folder is a file) keeps the
// edits marked changed in the work folder and the editor open; saving into
// the real folder then writes the file and says so.
TEST_F(SaveCommandsFormTest, AFailedSaveKeepsTheEditorAndItsEdits) {
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.Folder = WriteFile("notafolder") + "/";
  slot.Modified = true;
  Global.WorkFileSaved = false;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  QAction* save = Command(form, "SaveMenuItem");
  ASSERT_NE(save, nullptr);
  ui->Answer(mrYes);
  ui->Answer(mrCancel);  // the writer's offer to save elsewhere
  save->trigger();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(slot.Modified);
  EXPECT_FALSE(Global.WorkFileSaved);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Global.WorkDataPath)));
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "資料檔儲存失敗，修改的資料仍保留在工作區中。");

  slot.Folder = Folder();
  ui->Answer(mrYes);
  save->trigger();
  EXPECT_FALSE(slot.Modified);
  EXPECT_TRUE(Global.WorkFileSaved);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "A1150001.DBD")));
  EXPECT_EQ(ui->Texts().back(), "A1150001 已正確存檔。");
  form.close();
}

// The check command of an unchanged file opens the check at once, for the
// body type shown.
TEST_F(SaveCommandsFormTest, TheCheckOfAnUnchangedFileOpensDirectly) {
  test::ScopedHooks hooks;
  std::vector<std::string> opened;
  hooks.Install(&BodyToolHooks::OpenLogicalCheck,
                [&opened](const std::string& bodyType) { opened.push_back(bodyType); });
  Global.WorkFileSlots[0].Modified = false;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  Command(form, "DoLogicalCheck")->trigger();
  EXPECT_EQ(opened, std::vector<std::string>{form.Tables().CurrentForm().BodyType});
  EXPECT_TRUE(ui->Messages().empty());
  form.close();
}

}  // namespace
}  // namespace vyr
