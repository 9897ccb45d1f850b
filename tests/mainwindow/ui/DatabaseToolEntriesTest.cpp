// 檔案 › 資料庫匯出至 Excel, 資料庫匯入至 DBD 檔, 系統間客戶資料轉換,
// 工具 › 資料庫轉成 GB 碼 and Ctrl+Alt+F12 each open their window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "dbadmin/ui/CopyRightFrm.h"
#include "dbadmin/ui/DBTable2ExcelFrm.h"
#include "dbadmin/ui/DBase2DBDFrm.h"
#include "dbadmin/ui/JRW2VYRFrm.h"
#include "mainwindow/ui/VYRFrm.h"
#include "session/UserSession.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class DatabaseToolEntriesTest : public test::ProgramTest {};

// Runs start and tells whether the modal window it brought up is a Form. The zero timer is queued
// first because start blocks while the window is open; the timer fires in that nested loop, so
// opened is already set when start returns.
template <typename Form>
bool OpensModally(const std::function<void()>& start) {
  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<Form*>(QApplication::activeModalWidget());
    opened = form != nullptr;
    // Closes whatever modal window is up, even one of the wrong type; otherwise start would not
    // return and the test would hang instead of failing.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  start();
  return opened;
}

TEST_F(DatabaseToolEntriesTest, EachEntryOpensItsWindow) {
  Global.CanDBase = true;
  TVYRFrm window;
  // Enabled is set in the window state, and DrawState then carries it to the actions that the
  // closures below check.
  for (const char* name : {"ExcelItemMenu", "MemuDBase2DBD", "TransferCustomer"})
    window.State().Entry(name).Enabled = true;
  window.DrawState();
  auto trigger = [&](const char* name) {
    // name is captured by value because the closure is run after this outer call has returned.
    return [&window, name] {
      QAction* entry = window.MenuEntry(name);
      ASSERT_NE(entry, nullptr);
      ASSERT_TRUE(entry->isEnabled()) << name;
      entry->trigger();
    };
  };
  EXPECT_TRUE(OpensModally<TDBTable2ExcelFrm>(trigger("ExcelItemMenu")));
  EXPECT_TRUE(OpensModally<TDBase2DBDFrm>(trigger("MemuDBase2DBD")));
  EXPECT_TRUE(OpensModally<TJRW2VYRFrm>(trigger("TransferCustomer")));
  // The key and the menu entry need the right of database maintenance; the
  // entry is the way in where the desktop takes Ctrl+Alt+F12 for itself.
  Global.LoggedIn = true;
  Global.CanDBMgr = true;
  // The key is pressed before ApplyUserRights runs, so setting the two globals must be enough for
  // it.
  EXPECT_TRUE(OpensModally<TCopyRightFrm>(
      [&] { QTest::keyClick(&window, Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier); }));
  ApplyUserRights(window.State());
  window.DrawState();
  EXPECT_TRUE(OpensModally<TCopyRightFrm>(trigger("ConvertTablesToGB")));
  Global.CanDBMgr = false;
  // Changing the global alone does not grey the entry: the rights are applied to the state again,
  // then drawn onto the action.
  ApplyUserRights(window.State());
  window.DrawState();
  EXPECT_FALSE(window.MenuEntry("ConvertTablesToGB")->isEnabled());
}

TEST_F(DatabaseToolEntriesTest, TheCustomerTransferNeedsTheRightToMaintainCustomers) {
  Global.CanDBase = false;
  Global.Supervisor = false;
  TVYRFrm window;
  // Enabled by hand so that the trigger reaches the command, which must then refuse with one
  // message rather than a window.
  window.State().Entry("TransferCustomer").Enabled = true;
  window.DrawState();
  window.MenuEntry("TransferCustomer")->trigger();
  ASSERT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr
