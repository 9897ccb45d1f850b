// Settings › 預設資料夾及名稱 over the loaded import starter: OK with another
// master form loads it, and the main window and the program name the new
// form; a missing form leaves none loaded and the band empty.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "editors/StarterWork.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/text/render/QtText.h"
#include "support/ProgramPath.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class DefaultFoldersEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    test::BuildStarterImportWork(Folder());
    // A failed ASSERT in the helper does not end SetUp by itself.
    if (HasFatalFailure()) return;
    const auto starters = std::filesystem::path(VYR_EXECUTABLE).parent_path() / "MasterForms";
    // The two forms are put in different folders, one in the test folder and one in its forms
    // subfolder, so a change of form has to change the folder as well as the name.
    std::filesystem::copy_file(starters / "VYRIStarter.DBT", FolderPath() / "VYRIStarter.DBT");
    std::filesystem::create_directories(FolderPath() / "forms");
    std::filesystem::copy_file(starters / "VYREStarter.DBT", FolderPath() / "forms" / "VYREStarter.DBT");
    Global.MasterFormFolder = Folder();
    Global.MasterFormName = "VYRIStarter.DBT";
    Global.MasterFormFile = Folder() + "VYRIStarter.DBT";
    Global.LoadedMasterFormPath = Global.MasterFormFile;
    Global.PasswordSystem = false;
    Global.LoggedIn = true;
    Global.CanUpdate = true;
  }
};

TEST_F(DefaultFoldersEntryTest, OkWithAnotherMasterFormNamesItInTheMainWindow) {
  // Table is the path typed, relative to the test folder; Folder and Name are what the program
  // must hold afterwards. An empty Name stands for no form loaded.
  struct Case {
    std::string Table;
    std::string Folder;
    std::string Name;
  };
  const Case cases[] = {
      {"forms/VYREStarter.DBT", "forms/", "VYREStarter.DBT"},
      {"VYRISTARTER.dbt", "", "VYRIStarter.DBT"},  // the same form in other letters stays
      {"forms/MISSING.DBT", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Table);
    // The window is new for each case, but Global outlives it, which is why the loop restores the
    // settings at its end.
    TVYRFrm window;
    // Starts without the extension, so even the case that keeps the same form must redraw the
    // label to pass: VYRIStarter becomes VYRIStarter.DBT.
    window.State().TableNameLabel = "VYRIStarter";
    window.DrawState();
    bool answered = false;
    QTimer poll;
    // Polls instead of firing once, so it passes over ticks where no modal window, or one of
    // another name, is up. It is stopped before OK is clicked, so that no further tick can answer
    // a second time.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || dialog->objectName() != "SetDefaultFrm") return;
      poll.stop();
      dialog->findChild<QLineEdit*>("WTableNameEdit")->setText(QtFromBig5(Folder() + c.Table));
      dialog->findChild<QPushButton*>("OKBtn")->click();
      answered = true;
    });
    poll.start(0);
    ASSERT_TRUE(window.MenuEntry("MenuSetDefault")->isEnabled());
    window.MenuEntry("MenuSetDefault")->trigger();
    ASSERT_TRUE(answered);
    // For the first case this is the test folder plus forms/, and the file is that plus
    // VYREStarter.DBT. For the missing form the folder is empty too, so all three settings are
    // expected empty, not just the name.
    const std::string folder = c.Name.empty() ? std::string() : Folder() + c.Folder;
    EXPECT_EQ(Global.MasterFormFolder, folder);
    EXPECT_EQ(Global.MasterFormName, c.Name);
    EXPECT_EQ(Global.MasterFormFile, folder + c.Name);
    EXPECT_EQ(window.findChild<QLabel*>("TableNameLabel")->text(), QtFromBig5(c.Name));
    // The next case starts from the import starter again.
    test::BuildStarterImportWork(Folder());
    // The missing form leaves these empty, so they are set again together with the loaded path;
    // the cases then do not depend on their order.
    Global.MasterFormFolder = Folder();
    Global.MasterFormName = "VYRIStarter.DBT";
    Global.MasterFormFile = Global.LoadedMasterFormPath = Folder() + "VYRIStarter.DBT";
  }
}

}  // namespace
}  // namespace vyr
