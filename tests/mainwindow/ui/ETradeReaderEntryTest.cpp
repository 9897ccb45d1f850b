#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "edi/singlewindow/replies/SingleWindowReplyPass.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Catalogue.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ETradeReaderEntryTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The settings file of the test lives in its own folder.
    Global.WindowsPath = Folder();
    for (const char* table : {"X000Base", "X001Base"}) db->CreateTable(*TableCatalogue().Find(table));
  }
  TVYRFrm window;
};

// Ctrl+F8 opens the reply window modally; closing it leaves the open data
// file as it was.
TEST_F(ETradeReaderEntryTest, CtrlF8OpensTheReplyWindow) {
  QAction* entry = window.MenuEntry("eTradeReader");
  ASSERT_NE(entry, nullptr);
  // Logging in enables it.
  entry->setEnabled(true);
  EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F8));
  Global.OpenDataName = "KEEP";
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "XReaderFrm");
    EXPECT_NE(dialog->findChild<QPushButton*>("ReadASKBtn"), nullptr);
    seen = true;
    dialog->findChild<QPushButton*>("ExitBtn")->click();
  });
  entry->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(ui->Texts().empty());
  EXPECT_EQ(Global.OpenDataName, "KEEP");
}

// With certificates through the single window, Ctrl+F8 reads the
// single-window replies: through the reply window once it is installed,
// until then at once with the closing message.
TEST_F(ETradeReaderEntryTest, SingleWindowFilesReadTheSingleWindowReplies) {
  Global.UseNX101Origin = true;
  QAction* entry = window.MenuEntry("eTradeReader");
  entry->setEnabled(true);
  // Without the reply window (a test before may have wired the program's).
  test::ScopedHooks hooks;
  hooks.Install(&SingleWindowReplyHooks::OpenReplyWindow, {});
  entry->trigger();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "尚未設定在 PlugIn 內的回訊資料夾 !\r\n可能 PlugIn 資料夾不存在或沒有設定!");

  int opened = 0;
  hooks.Install(&SingleWindowReplyHooks::OpenReplyWindow, [&] {
    ++opened;
    return std::string();
  });
  entry->trigger();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(ui->Texts().size(), 1u);
}

}  // namespace
}  // namespace vyr
