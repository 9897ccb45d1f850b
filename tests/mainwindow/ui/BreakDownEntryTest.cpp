// The main window's breakdown command over the starter import master form:
// L opens the breakdown window, and only with a data file that may change.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "editors/StarterWork.h"
#include "mainwindow/ui/VYRFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Puts a master form and a declaration into the test folder and points Global at them, as though
// both were already open.
class BreakDownEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    test::BuildStarterImportWork(Folder());
    // A fatal assertion inside the helper returns only from the helper, so the failure has to be
    // checked here.
    if (HasFatalFailure()) return;
    Global.MasterFormFile = Folder() + "VYRIStarter.DBT";
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
    Global.OpenDataBareName = "A1150001";
    Global.LoggedIn = true;
  }
};

TEST_F(BreakDownEntryTest, LOpensTheBreakDownWindow) {
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.State().Entry("L_Btn").Enabled = true;
  // Carries the changed state over to the widgets; the button's enabled flag is checked on the
  // widget itself.
  window.DrawState();
  std::string opened;
  // The click does not return while the modal window is open. The timer fires inside that window's
  // event loop, notes its name and closes it; without this the test would hang.
  QTimer::singleShot(0, [&opened] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    opened = dialog->objectName().toStdString();
    dialog->close();
  });
  auto* button = window.findChild<QToolButton*>("L_Btn");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(opened, "BreakDownFrm");
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(BreakDownEntryTest, WithoutADataFileTheCommandOnlySaysSo) {
  Global.OpenDataName.clear();
  TVYRFrm window;
  // A disabled action ignores trigger(), so the entry is enabled to let the command itself give
  // the message.
  window.State().Entry("MenuBreakDown").Enabled = true;
  window.DrawState();
  window.MenuEntry("MenuBreakDown")->trigger();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace vyr
