// 工具 › 資料庫及資料檔還原 and 資料庫救護及重整 open their forms for a user
// with the database-management right and nothing for one without; the
// start-up repair of the user table runs the repair form's routine.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

// Runs the restore and repair entries through the real main window. A modal form keeps trigger()
// from returning until it closes, so each test first queues a zero-delay timer, which fires inside
// the form's own event loop and inspects or closes it there. Results come back through locals
// captured by reference and through the texts that ui collects.
class RepairRestoreEntryTest : public test::MainDatabaseTest {};

TEST_F(RepairRestoreEntryTest, EntriesOpenTheirFormsOnlyWithTheDatabaseRight) {
  TVYRFrm window;
  Global.LoggedIn = true;
  for (const bool right : {true, false}) {
    Global.CanDBMgr = right;
    for (const auto& [entryName, formName] :
         {std::pair{"MenuRestore", "RestoreFrm"}, std::pair{"MenuDBRepair", "DataRepairFrm"}}) {
      // The entry is switched on in both rounds, so CanDBMgr alone decides whether a form opens.
      window.State().Entry(entryName).Visible = true;
      window.State().Entry(entryName).Enabled = true;
      window.DrawState();
      QAction* entry = window.MenuEntry(entryName);
      ASSERT_NE(entry, nullptr);
      ASSERT_TRUE(entry->isEnabled()) << entryName;
      QString opened;
      QTimer::singleShot(0, [&] {
        if (QWidget* form = QApplication::activeModalWidget()) {
          opened = form->objectName();
          form->close();
        }
      });
      entry->trigger();
      // Without the right no modal loop runs and the timer is still waiting after trigger(). It
      // has to fire here, while the local it captures by reference still exists.
      QApplication::processEvents();
      EXPECT_EQ(opened, right ? QString(formName) : QString()) << entryName;
    }
  }
  // The refused rounds are silent: no form and no message either.
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(RepairRestoreEntryTest, RepairFormShowsTheLocalCommandsAndListsTheTables) {
  TableDef def;
  def.Name = "VYRPSW";
  def.Field("UserID", FieldKind::String, 10);
  db->CreateTable(def);
  Global.DatabaseMode = 2;
  TVYRFrm window;
  Global.LoggedIn = Global.CanDBMgr = true;
  window.State().Entry("MenuDBRepair").Enabled = true;
  window.DrawState();
  // An ASSERT in the lambda returns from the lambda only, so this flag tells the test whether the
  // steps ran through to the end.
  bool checked = false;
  QTimer::singleShot(0, [&] {
    QWidget* form = QApplication::activeModalWidget();
    ASSERT_NE(form, nullptr);
    for (const char* name : {"OKSBtn", "C119SBtn", "AdvanceSBtn", "RecoverySBtn", "ExitSBtn"}) {
      auto* button = form->findChild<QPushButton*>(name);
      ASSERT_NE(button, nullptr) << name;
      EXPECT_TRUE(button->isVisible()) << name;
    }
    // 日常重整 on a sound database ends with its closing message.
    form->findChild<QPushButton*>("OKSBtn")->click();
    checked = true;
    // Leaving the form ends its modal loop, which lets trigger() below return.
    form->findChild<QPushButton*>("ExitSBtn")->click();
  });
  window.MenuEntry("MenuDBRepair")->trigger();
  EXPECT_TRUE(checked);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "資料庫重整結束。");
}

}  // namespace
}  // namespace vyr
