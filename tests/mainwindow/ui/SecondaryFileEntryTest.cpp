// The main window's secondary-file command over the starter import form:
// F6 opens the window of the work-file slots, and the slot chosen there
// becomes the current data file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/ui/SwitchDBDFileFrm.h"
#include "mainwindow/ui/VYRFrm.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Sets up a loaded form with one data file open in slot 0 and another described in slot 1, then
// runs the Open2ndFile command. The slot is chosen through the ChooseWorkFileSlot hook: one test
// installs the real window and closes it without a choice, the other installs a stub that answers
// 1. The outcome is read from Global, which holds the slots and the current paths, and from the
// window's label.
class SecondaryFileEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    test::BuildStarterImportWork(Folder());
    // An ASSERT that fails in the helper returns from the helper only, so SetUp has to stop
    // itself.
    if (HasFatalFailure()) return;
    Global.MasterFormFile = Folder() + "VYRIStarter.DBT";
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
    Global.OpenDataBareName = "A1150001";
    Global.OpenDataPath = Folder() + "A1150001.DBD";
    Global.LoggedIn = true;
    Global.WorkFileSlots[0].WorkFolder = Global.WorkDataPath;
    TDBDInfo& second = Global.WorkFileSlots[1];
    second.Folder = Folder();
    second.Name = "B1150002";
    second.WorkFolder = Folder() + "data/Data1/";
  }
  test::ScopedHooks hooks;
};

TEST_F(SecondaryFileEntryTest, F6OpensTheSlotWindow) {
  hooks.Install(&BodyToolHooks::ChooseWorkFileSlot, RunSwitchDBDFileForm);
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.State().Entry("Open2ndFile").Enabled = true;
  window.DrawState();
  std::string opened;
  QTimer::singleShot(0, [&opened] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    opened = dialog->objectName().toStdString();
    dialog->close();
  });
  QTest::keyClick(&window, Qt::Key_F6);
  EXPECT_EQ(opened, "SwitchDBDFileFrm");
  // Closing the window without choosing keeps slot 0 current.
  EXPECT_EQ(Global.CurrentSlot, 0);
}

TEST_F(SecondaryFileEntryTest, TheChosenSlotBecomesTheCurrentDataFile) {
  // Answering 1 without showing a window leaves only the switch itself under test.
  hooks.Install(&BodyToolHooks::ChooseWorkFileSlot, [] { return 1; });
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.State().Entry("Open2ndFile").Enabled = true;
  window.DrawState();
  window.MenuEntry("Open2ndFile")->trigger();
  EXPECT_EQ(Global.CurrentSlot, 1);
  EXPECT_EQ(Global.WorkDataPath, Folder() + "data/Data1/");
  // The slot holds folder and bare name apart: Folder() and B1150002 become Folder() +
  // "B1150002.DBD".
  EXPECT_EQ(Global.OpenDataPath, Folder() + "B1150002.DBD");
  EXPECT_EQ(window.findChild<QLabel*>("DataNameLabel")->text(), "B1150002");
}

}  // namespace
}  // namespace vyr
