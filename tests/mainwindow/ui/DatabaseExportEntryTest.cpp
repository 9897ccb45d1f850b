// 檔案 › 匯出資料至資料庫: the export window opens over a loaded master form
// and is refused without one; it and 資料庫匯入至 DBD 檔 show on a database
// this program made.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "common/Global.h"
#include "dbadmin/ui/DBase2DBDFrm.h"
#include "mainwindow/ui/VYRFrm.h"
#include "session/UserSession.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class DatabaseExportEntryTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    Global.LoggedIn = true;
    Global.CanExport = true;
  }
};

TEST_F(DatabaseExportEntryTest, TheMenuOpensTheExportWindowOverAMasterForm) {
  TVYRFrm window;
  QAction* entry = window.MenuEntry("ExportToDatabase");
  ASSERT_NE(entry, nullptr);
  entry->setEnabled(true);
  entry->trigger();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "主表單檔尚未載入 !");

  window.State().TableNameLabel = "VYRI0001";
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "TJRWDataFrm");
    seen = true;
    dialog->close();
  });
  entry->trigger();
  EXPECT_TRUE(seen);
}

// The tables the two entries look for come with the catalogue: after the
// rights are applied both show, the export one once a switch of the export
// to a database is on, and the transfer window opens on its table.
TEST_F(DatabaseExportEntryTest, OnADatabaseTheProgramMadeBothEntriesShow) {
  Global.CanImport = true;
  TVYRFrm window;
  ApplyUserRights(window.State());
  window.DrawState();
  EXPECT_FALSE(window.MenuEntry("ExportToDatabase")->isVisible());
  ASSERT_TRUE(window.MenuEntry("MemuDBase2DBD")->isVisible());
  ASSERT_TRUE(window.MenuEntry("MemuDBase2DBD")->isEnabled());
  Global.AutoSaveToDBase = true;
  ApplyUserRights(window.State());
  window.DrawState();
  EXPECT_TRUE(window.MenuEntry("ExportToDatabase")->isVisible());
  EXPECT_TRUE(window.MenuEntry("ExportToDatabase")->isEnabled());

  bool opened = false;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TDBase2DBDFrm*>(QApplication::activeModalWidget());
    opened = form != nullptr;
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  window.MenuEntry("MemuDBase2DBD")->trigger();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(ui->Texts().empty());
}

}  // namespace
}  // namespace vyr
