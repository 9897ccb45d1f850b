// The editor's "視窗選擇式拷貝" offscreen over the starter import master
// form: the data file is saved before the copy window opens.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>

#include "common/Global.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "platform/system/FileSystem.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using CopyBySelectionFormTest = test::StarterFormTest;

// Yes saves and opens the window with the kind of the body shown; Cancel
// at the save question keeps the changes unsaved and opens nothing.
TEST_F(CopyBySelectionFormTest, TheFileIsSavedBeforeTheWindowOpens) {
  test::ScopedHooks hooks;
  std::vector<int> kinds;
  bool savedFirst = false;
  hooks.Install(&BodyToolHooks::AdvanceDataCopy, [&](AdvanceDataCopyDialog& dialog) {
    kinds.push_back(dialog.InitialKind);
    savedFirst = std::filesystem::exists(ToFsPath(Folder() + "A1150001.DBD"));
    return kDialogCancel;
  });
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  QAction* copy = form.findChild<QAction*>("CopyBySelection");
  ASSERT_NE(copy, nullptr);
  Global.WorkFileSlots[0].Modified = true;
  ui->Answer(mrCancel);
  copy->trigger();
  EXPECT_TRUE(kinds.empty());
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);

  ui->Answer(mrYes);
  copy->trigger();
  EXPECT_EQ(kinds, std::vector<int>{0});
  EXPECT_TRUE(savedFirst);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  form.close();
}

}  // namespace
}  // namespace vyr
