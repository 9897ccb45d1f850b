#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Catalogue.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class RefDataEntryTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    Global.WorkDataPath = Folder();
    Global.Supervisor = true;
    Global.LoggedIn = true;
    for (const char* table : {"CCCode", "CCCName", "Company"}) db->CreateTable(*TableCatalogue().Find(table));
  }
  // Opens an entry (or runs a handler) and notes the modal dialog it shows.
  QString DialogOf(const std::function<void()>& open) {
    QString name;
    QTimer::singleShot(0, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        name = dialog->objectName();
        dialog->close();
      }
    });
    open();
    return name;
  }
  TVYRFrm window;
};

TEST_F(RefDataEntryTest, EntriesAndCtrlPOpenTheirForms) {
  for (const auto& [entry, form] :
       {std::pair{"MenuSetCCCode", "SetCCCodeFrm"}, std::pair{"MenuCompany1", "CompanyFrm"},
        std::pair{"MenuCompany2", "CompanyFrm"}}) {
    QAction* action = window.MenuEntry(entry);
    ASSERT_NE(action, nullptr) << entry;
    action->setEnabled(true);
    EXPECT_EQ(DialogOf([action] { action->trigger(); }), form) << entry;
  }
  // The window runs Ctrl+P itself; the entry names it.
  EXPECT_TRUE(window.MenuEntry("MenuCompany2")->text().endsWith(QStringLiteral("\tCtrl+P")));
  // Ctrl+P goes through the window's keys to the handler.
  EXPECT_EQ(DialogOf([this] { QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier); }), "CompanyFrm");
}

// A confirmed profile leaves the menus as a login does.
TEST_F(RefDataEntryTest, ConfirmedProfileShowsTheWorkingMenus) {
  window.State().Entry("MMenuStart").Visible = true;
  window.State().Entry("MMenuSet").Visible = false;
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget())
      if (auto* ok = dialog->findChild<QPushButton*>("OkSBtn")) ok->click();
  });
  QAction* entry = window.MenuEntry("MenuCompany1");
  entry->setEnabled(true);
  entry->trigger();
  EXPECT_FALSE(window.State().Entry("MMenuStart").Visible);
  EXPECT_TRUE(window.State().Entry("MMenuSet").Visible);
  EXPECT_TRUE(window.State().Entry("MenuCompany1").Enabled);
}

}  // namespace
}  // namespace vyr
