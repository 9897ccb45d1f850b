// Closing the main window (Alt+X) with a data file whose changes stand only
// in its work folder: the user is asked before the work folder goes.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "common/Global.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/StarterFormTest.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/system/FileSystem.h"

namespace vyr {
namespace {

class MainWindowCloseTest : public test::StarterFormTest {
 protected:
  void SetUp() override {
    StarterFormTest::SetUp();
    if (HasFatalFailure()) return;
    SaveMainFile();
    Global.LoggedIn = true;
  }
  void TearDown() override {
    Global.WorkFileSlots[0].Modified = false;
    StarterFormTest::TearDown();
  }
  std::uintmax_t SavedSize() const { return std::filesystem::file_size(ToFsPath(Folder() + "A1150001.DBD")); }
  // Items typed into the work folder and not yet saved.
  static void ChangeTheWork() {
    test::AddStarterItems({"1", "2", "3", "4", "5", "6", "7", "8"}, "STAINLESS STEEL BOLTS AND NUTS");
    Global.WorkFileSlots[0].Modified = true;
  }
};

TEST_F(MainWindowCloseTest, AltXAsksBeforeChangesInTheWorkFolderAreLost) {
  ChangeTheWork();
  const std::uintmax_t before = SavedSize();
  TVYRFrm window;

  ui->Answer(mrCancel);
  QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("A1150001.DBD"), std::string::npos) << ui->Texts()[0];
  EXPECT_FALSE(window.State().ClosingStarted) << "cancel keeps the program running";
  EXPECT_EQ(SavedSize(), before);

  ui->Answer(mrYes);
  QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(window.State().ClosingStarted);
  EXPECT_GT(SavedSize(), before) << "the typed items reached the data file";
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
}

TEST_F(MainWindowCloseTest, NothingChangedClosesWithoutAQuestion) {
  TVYRFrm window;
  QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(window.State().ClosingStarted);
  EXPECT_TRUE(ui->Messages().empty());
}

}  // namespace
}  // namespace vyr
