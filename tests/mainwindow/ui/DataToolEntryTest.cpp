// C, Alt+C and 工具 › 資料檔維護: the data-file maintenance opens on the loaded
// data file for users who may change files, and says what is missing
// otherwise.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class DataToolEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    Global.LoggedIn = true;
    Global.CanUpdate = true;
  }
  TVYRFrm window;
};

TEST_F(DataToolEntryTest, TheCommandOpensTheWindowOnlyOverALoadedDataFile) {
  window.DrawState();
  EXPECT_TRUE(window.findChild<QToolButton*>("C_Btn")->isEnabled());
  QAction* entry = window.MenuEntry("MenuData");
  ASSERT_NE(entry, nullptr);
  entry->setEnabled(true);
  QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "主表單檔尚未載入 !");

  window.State().TableNameLabel = "VYRI0001";
  entry->trigger();
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1], "資料檔尚未載入 !");

  Global.OpenDataBareName = "Loaded";
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "Loaded.DBD";
  TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  slot.Folder = Folder();
  slot.Name = "Loaded";
  slot.ReadOnlySetting = false;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "TDataToolFrm");
    seen = true;
    // Nothing named: the run says so and the window stays.
    dialog->findChild<QPushButton*>("OKBBtn")->click();
    EXPECT_TRUE(dialog->isVisible());
    dialog->findChild<QPushButton*>("CancelBBtn")->click();
  });
  entry->trigger();
  EXPECT_TRUE(seen);
  ASSERT_EQ(ui->Texts().size(), 3u);
  EXPECT_EQ(ui->Texts()[2], "要先輸入檔名才可執行 !");

  // A file the user may not change takes nothing in; the caption says why.
  slot.ReadOnlySetting = true;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->findChild<QPushButton*>("OKBBtn")->isEnabled());
    EXPECT_TRUE(dialog->windowTitle().endsWith(QString::fromUtf8("<設定唯讀>")))
        << dialog->windowTitle().toStdString();
    dialog->findChild<QPushButton*>("CancelBBtn")->click();
  });
  entry->trigger();

  // Without the right to change files nothing opens.
  Global.CanUpdate = false;
  entry->trigger();
  EXPECT_EQ(ui->Texts().size(), 3u);
}

}  // namespace
}  // namespace vyr
