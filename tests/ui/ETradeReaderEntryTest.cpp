#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "shell/mainwindow/ui/VYRFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ETradeReaderEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The settings file of the test lives in its own folder.
    Global.WindowsPath = Folder();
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

TEST_F(ETradeReaderEntryTest, SingleWindowFilesAreToldTheReaderComesLater) {
  Global.UseNX101Origin = true;
  QAction* entry = window.MenuEntry("eTradeReader");
  entry->setEnabled(true);
  entry->trigger();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "單一窗口的回覆訊息視窗 (TDXReaderFrm) 尚未建置。");
}

}  // namespace
}  // namespace vyr
