// 檔案 › 匯出資料至資料庫: the export window opens over a loaded master form
// and is refused without one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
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

}  // namespace
}  // namespace vyr
