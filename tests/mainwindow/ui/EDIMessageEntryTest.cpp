/*
 * Checks the three ways from the main window to the EDI conversion form: the button, Alt+N and the
 * menu entry. The fixture builds a window whose user may use EDI and whose sender program counts
 * as found. Before each command ExpectForm queues a callback that notes the name of the modal
 * window and closes it, which lets the blocked command return. The second test takes away one
 * condition at a time and expects greyed controls and no window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <memory>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Catalogue.h"
#include "session/UserSession.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class EDIMessageEntryTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    Global.WindowsPath = Folder();
    // Built here and not as a plain member, which would be constructed before SetUp has set the
    // settings folder.
    window = std::make_unique<TVYRFrm>();
    window->State().TableNameLabel = "FORM";
    Global.LoggedIn = true;
    Global.CanEDI = true;
    Global.EDIProgramFound = true;
    // The entries are switched on directly in the window's state; DrawState then carries that to
    // the button and the menu.
    for (const char* name : {"MenuEDI", "N_Btn"}) window->State().Entry(name).Enabled = true;
    window->DrawState();
  }
  void TearDown() override {
    // The window is destroyed before the base fixture takes down the database it was opened on.
    window.reset();
    MainDatabaseTest::TearDown();
  }
  // Closes the modal window the command opens and tells its name.
  void ExpectForm() {
    // Cleared on each call, so a name left from an earlier command cannot pass for a new one; it
    // stays empty when no modal window shows.
    opened.clear();
    QTimer::singleShot(0, [this] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        opened = dialog->objectName();
        dialog->close();
      }
    });
  }
  std::unique_ptr<TVYRFrm> window;
  QString opened;
};

TEST_F(EDIMessageEntryTest, TheButtonTheKeyAndTheMenuEntryOpenTheConversionForm) {
  auto* button = window->findChild<QToolButton*>("N_Btn");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  ASSERT_TRUE(window->MenuEntry("MenuEDI")->isEnabled());
  ExpectForm();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(opened, "EDIMsgFrm");
  ExpectForm();
  QTest::keyClick(window.get(), Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(opened, "EDIMsgFrm");
  ExpectForm();
  window->MenuEntry("MenuEDI")->trigger();
  EXPECT_EQ(opened, "EDIMsgFrm");
}

// Without a customs EDI sender program, or without the right, the button
// and the menu entry are greyed and the command opens nothing.
TEST_F(EDIMessageEntryTest, NeedsTheRightAndASenderProgram) {
  auto* button = window->findChild<QToolButton*>("N_Btn");
  ASSERT_NE(button, nullptr);
  struct Case {
    bool right, program;
  };
  // Each case lacks exactly one condition, so either alone must be enough to block the command.
  // The trace reads 10 for the right without the program and 01 for the reverse.
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(std::to_string(c.right) + std::to_string(c.program));
    Global.CanEDI = c.right;
    Global.EDIProgramFound = c.program;
    // Works the entries out from the changed globals, in place of the values the fixture set by
    // hand.
    ApplyUserRights(window->State());
    window->DrawState();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(window->MenuEntry("MenuEDI")->isEnabled());
    if (!c.right) {
      EXPECT_EQ(button->toolTip(), QString::fromUtf8("沒有使用「EDI 通關系統」的權限 !"));
    }
    ExpectForm();
    QTest::keyClick(window.get(), Qt::Key_N, Qt::AltModifier);
    // With no modal loop to run it, the queued callback would still be waiting; this lets it fire
    // now, so the empty name is a real result and the callback does not reach into the next case.
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());
  }
}

}  // namespace
}  // namespace vyr
