/*
 * Runs the load-data command once through the open dialog and once through the file manager, which
 * Global.FileManager selects. Lambdas take the place of the dialog, the file manager and the
 * editors: they return fixed answers or note their arguments. The tests then compare these notes
 * with the window state, the recent list and the registry table.
 */
#include "session/workfiles/DataFileCommands.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/registry/RegistryRowLocation.h"
#include "platform/db/Table.h"
#include "session/datafile/DataFileLoading.h"
#include "session/workfiles/WorkFileHooks.h"
#include "session/workfiles/WorkFilesFixture.h"

namespace vyr {
namespace {

class DataFileCommandsTest : public test::WorkFilesTest {
 protected:
  void SetUp() override {
    WorkFilesTest::SetUp();
    state.TableNameLabel = "FORM";
    state.CurrentButtonName = "D_Btn";  // a loaded master form highlights D
  }
};

// A new name typed in the open dialog starts a data file, which is saved
// at once, registered and put on the recent list.
TEST_F(DataFileCommandsTest, NewNameInTheDialogStartsAndSavesADataFile) {
  std::vector<OpenDialogRequest> requests;
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    requests.push_back(request);
    OpenDialogAnswer answer;
    answer.Path = Short() + "Fresh.DBD";
    return answer;
  });
  Global.CurrentDataFolder = Short();
  // The answer has to be queued beforehand, because the question is asked and answered inside
  // MenuLoadDataClick.
  ui->Answer(mrYes);
  MenuLoadDataClick(state);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].InitialFolder, Short());
  // The dialog must let through a name that has no file yet, or Fresh.DBD could not be started
  // from it.
  EXPECT_FALSE(requests[0].FileMustExist);
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"確定要建立新的資料檔嗎 ?"});
  EXPECT_EQ(written, std::vector<std::string>{Short() + "Fresh.DBD"});
  EXPECT_EQ(state.DataNameLabel, "Fresh");
  // SetUp left D_Btn highlighted, so this shows that loading the data file moved the highlight.
  EXPECT_EQ(state.CurrentButtonName, "B_Btn");
  EXPECT_EQ(state.RecentFiles, std::vector<std::string>{Short() + "Fresh.DBD"});
  Table registry("FileMgr");
  registry.Open();
  EXPECT_TRUE(LocateFileMgrRow(registry, Short(), "Fresh", false));
}

// The file manager's content search hands its place on to the editor.
TEST_F(DataFileCommandsTest, FileManagerSearchResultOpensTheEditorThere) {
  Global.FileManager = true;
  const std::string file = DataFile("Found.DBD");
  std::vector<std::string> editors;
  hooks.Install(&WorkFileHooks::ShowFileManager, [&](int, int) {
    // The file is loaded inside the hook, before it returns; the command itself still has to
    // update the name label and the recent list checked below.
    EXPECT_TRUE(LoadOrCreateDataFile(file, false, false, false));
    return FileManagerResult{true, 3, 5, 7};
  });
  hooks.Install(&WorkFileHooks::OpenBodyEditor, [&](int kind, int row, int field) {
    editors.push_back(std::to_string(kind) + "/" + std::to_string(row) + "/" + std::to_string(field));
  });
  // Both editors write to one list, so an entry editor opened instead of, or besides, the body
  // editor would fail the comparison.
  hooks.Install(&WorkFileHooks::OpenEntryEditor,
                [&](int entry) { editors.push_back("entry " + std::to_string(entry)); });
  MenuLoadDataClick(state);
  // The three numbers differ, so a swap of kind, row and field on the way from the result to the
  // editor would show.
  EXPECT_EQ(editors, std::vector<std::string>{"3/5/7"});
  EXPECT_EQ(state.RecentFiles, std::vector<std::string>{file});
  EXPECT_EQ(state.DataNameLabel, "Found");
}

}  // namespace
}  // namespace vyr
