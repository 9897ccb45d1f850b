/*
 * Triggers the eTradeSender entry with no data file set up and checks, from a timer running inside
 * the modal dialog, which sender opens and what it offers.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class SingleWindowSenderEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    window.State().TableNameLabel = "FORM";
  }
  // Built with the fixture, so before SetUp runs; SetUp can already write to its state.
  TVYRFrm window;
};

// With certificates of origin sent as NX101 (FI69), F8 opens the
// single-window sender modally; without a data file it offers no sending.
TEST_F(SingleWindowSenderEntryTest, F8OpensTheSingleWindowSenderWithFI69) {
  Global.UseNX101Origin = true;
  QAction* entry = window.MenuEntry("eTradeSender");
  ASSERT_NE(entry, nullptr);
  // Enabled on the action itself, since trigger() does nothing on a disabled one.
  entry->setEnabled(true);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "DXSenderFrm");
    auto* sender = dialog->findChild<QPushButton*>("SenderBtn");
    ASSERT_NE(sender, nullptr);
    EXPECT_FALSE(sender->isEnabled());
    EXPECT_EQ(sender->text(), QStringLiteral("沒有資料"));
    auto* nx101 = dialog->findChild<QRadioButton*>("NX101RBtn");
    ASSERT_NE(nx101, nullptr);
    // isHidden() asks whether the button itself was hidden, whatever its parents show.
    EXPECT_FALSE(nx101->isHidden());
    // Reached just when the ASSERTs above held, so a missing dialog or button leaves it false.
    seen = true;
    dialog->close();
  });
  entry->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(ui->Texts().empty());
}

}  // namespace
}  // namespace vyr
