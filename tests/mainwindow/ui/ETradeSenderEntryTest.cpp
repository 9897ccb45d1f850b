#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ETradeSenderEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The settings file of the test lives in its own folder.
    Global.WindowsPath = Folder();
    window.State().TableNameLabel = "FORM";
  }
  TVYRFrm window;
};

// F8 opens the sender modally; without a data file it offers no sending.
TEST_F(ETradeSenderEntryTest, F8OpensTheSenderOnTheOpenDataFile) {
  QAction* entry = window.MenuEntry("eTradeSender");
  ASSERT_NE(entry, nullptr);
  // Logging in enables it when the field map exists.
  entry->setEnabled(true);
  EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::Key_F8));
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "XSenderFrm");
    auto* sender = dialog->findChild<QPushButton*>("SenderBtn");
    ASSERT_NE(sender, nullptr);
    EXPECT_FALSE(sender->isEnabled());
    EXPECT_EQ(sender->text(), QStringLiteral("沒有資料"));
    EXPECT_NE(dialog->findChild<QCheckBox*>("A201CBox"), nullptr);
    seen = true;
    dialog->close();
  });
  entry->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(ui->Texts().empty());
}

}  // namespace
}  // namespace vyr
