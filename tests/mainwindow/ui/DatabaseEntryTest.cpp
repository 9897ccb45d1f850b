// The maintenance hub from the main window: button V and 工具 › 資料庫維護
// (its shortcut Alt+V) open it for a user with the database-management
// right, and nothing opens for one without.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Catalogue.h"
#include "session/MainWindowState.h"
#include "session/UserSession.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class DatabaseEntryTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkDataPath = Folder();
    Global.LoggedIn = true;
    db->CreateTable(*TableCatalogue().Find("DBIndex"));
  }
  void Enter(TVYRFrm& window, bool right) {
    Global.CanDBMgr = right;
    ApplyUserRights(window.State());
    window.State().Entry("MenuDatabase").Enabled = right;
    window.State().MainPanelVisible = window.State().TopPanelVisible = true;
    window.DrawState();
  }
  // The object name of the modal form the action shows (closed at once).
  static QString FormOf(const std::function<void()>& action) {
    QString name;
    QTimer::singleShot(0, [&] {
      if (QWidget* form = QApplication::activeModalWidget()) {
        name = form->objectName();
        form->close();
      }
    });
    action();
    QApplication::processEvents();
    return name;
  }
};

TEST_F(DatabaseEntryTest, EveryWayInOpensTheHubOnlyWithTheRight) {
  TVYRFrm window;
  Enter(window, true);
  auto* button = window.findChild<QToolButton*>("V_Btn");
  ASSERT_TRUE(button->isEnabled());
  EXPECT_EQ(FormOf([&] { QTest::mouseClick(button, Qt::LeftButton); }), "DatabaseFrm");
  ASSERT_TRUE(window.MenuEntry("MenuDatabase")->isEnabled());
  EXPECT_EQ(FormOf([&] { window.MenuEntry("MenuDatabase")->trigger(); }), "DatabaseFrm");

  Enter(window, false);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(window.MenuEntry("MenuDatabase")->isEnabled());
  EXPECT_EQ(FormOf([&] { QTest::mouseClick(button, Qt::LeftButton); }), "");
  EXPECT_EQ(FormOf([&] { QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier); }), "");
  EXPECT_EQ(FormOf([&] { window.MenuEntry("MenuDatabase")->trigger(); }), "");
}

}  // namespace
}  // namespace vyr
