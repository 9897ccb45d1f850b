// A first start on an empty home folder, as a new user meets the program:
// the service account logs in, the starter import master form is loaded, a
// data file is created, a header value is saved, the file is closed and
// reopened from the recent files with the value still there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <filesystem>

#include "common/CommonServices.h"
#include "common/FileHelpers.h"
#include "common/Global.h"
#include "common/HeaderFields.h"
#include "common/OpenDialog.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/system/FileSystem.h"
#include "shell/backup/ui/BackupForms.h"
#include "shell/mainwindow/ui/VYRFrm.h"
#include "shell/startup/StartupServices.h"
#include "shell/users/ui/UserForms.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// The invoice number of the starter forms' header.
constexpr int kInvoiceEntry = 16010;

class ProgramEndToEndTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A home as deep as the test's own folder: the data folders under it are
    // longer than the file registry once held.
    home_ = FolderPath() / "home";
    std::filesystem::create_directories(home_);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    SetUpProgramPaths(VYR_EXECUTABLE);
    Global.ProgramArguments = {"-ID:TopVYR", "-PSW:30274615"};
    InstallCommonServices();
    InstallDataFileServices();
    InstallUserForms();
    InstallBackupForms();
    InstallStartupServices();
  }
  void TearDown() override {
    InstallOpenDialog(nullptr);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    std::error_code error;
    std::filesystem::remove_all(home_, error);
    ProgramTest::TearDown();
  }

  // The open dialog answers with the path given.
  void ChooseInDialog(const std::string& path) {
    InstallOpenDialog([path](const OpenDialogRequest&) {
      OpenDialogAnswer answer;
      answer.Path = path;
      answer.FilterIndex = 1;
      return answer;
    });
  }

  static void Trigger(TVYRFrm& window, const char* entry) {
    QAction* action = window.MenuEntry(entry);
    ASSERT_NE(action, nullptr) << entry;
    ASSERT_TRUE(action->isEnabled()) << entry;
    action->trigger();
  }

  std::filesystem::path home_;
};

TEST_F(ProgramEndToEndTest, NewUserCreatesSavesAndReopensADeclaration) {
  TVYRFrm window;
  ASSERT_TRUE(window.FormCreate());
  window.show();
  QApplication::processEvents();
  ASSERT_TRUE(Global.LoggedIn);
  EXPECT_TRUE(Global.Supervisor);
  EXPECT_TRUE(LocalFileExists(Global.DatabasePath + "VYRDATA.DB"));

  // T loads the starter import master form; its name switches to import.
  ChooseInDialog(Global.ProgramPath + "MasterForms/VYRIStarter.DBT");
  QTest::keyClick(&window, Qt::Key_T);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(window.State().TableNameLabel, "VYRIStarter");
  EXPECT_EQ(Global.IEType, "I");

  // D with a new name creates the data file.
  const std::string data = std::filesystem::path(home_ / "Decl").string() + "/";
  std::filesystem::create_directories(ToFsPath(data));
  const std::string file = data + "A1150001.DBD";
  ChooseInDialog(file);
  ui->Answer(mrYes);  // 確定要建立新的資料檔嗎 ?
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_EQ(window.State().DataNameLabel, "A1150001");
  EXPECT_TRUE(LocalFileExists(file));

  ASSERT_TRUE(WriteWorkEntryField(kInvoiceEntry, "INV-2026-118"));
  Trigger(window, "MenuSaveData");
  Trigger(window, "MenuCloseFile");
  EXPECT_TRUE(window.State().DataNameLabel.empty());
  EXPECT_TRUE(ReadWorkEntryField(kInvoiceEntry).empty());

  ASSERT_EQ(window.State().RecentFiles, std::vector<std::string>{file});
  Trigger(window, "RecentFile1");
  EXPECT_EQ(window.State().DataNameLabel, "A1150001");
  EXPECT_EQ(ReadWorkEntryField(kInvoiceEntry), "INV-2026-118");
  window.close();
}

}  // namespace
}  // namespace vyr
