// 工具 › 其他... › 合併 PDF 檔 opens the merge window with an empty list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "filemgr/pdfmerge/ui/MergePDFFrm.h"
#include "mainwindow/ui/VYRFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Triggers the menu entry and reads the merge window's starting state from a timer that fires
// while the window is modal, then cancels it so that the trigger can return.
class MergePDFEntryTest : public test::ProgramTest {};

TEST_F(MergePDFEntryTest, TheMenuEntryOpensTheMergeWindowEmpty) {
  TVYRFrm window;
  // The entry is enabled in the window's state, and DrawState carries that over to the QAction.
  window.State().Entry("MergePDFMenuItem").Enabled = true;
  window.DrawState();
  QAction* entry = window.MenuEntry("MergePDFMenuItem");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(entry->isEnabled());
  bool opened = false;
  // The starting values are the opposite of what is expected, so a callback that never ran cannot
  // pass.
  int listed = -1;
  QString output;
  bool deletes = true;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TMergePDFFrm*>(QApplication::activeModalWidget());
    // A failed ASSERT leaves only this lambda; opened then stays false.
    ASSERT_NE(form, nullptr);
    opened = true;
    listed = form->findChild<QListWidget*>("AddOneListBox")->count();
    output = form->findChild<QLineEdit*>("FileNameEdit")->text();
    deletes = form->findChild<QCheckBox*>("DeleteOnePDFCBox")->isChecked();
    QTest::mouseClick(form->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
  });
  entry->trigger();
  EXPECT_TRUE(opened);
  EXPECT_EQ(listed, 0);
  EXPECT_TRUE(output.isEmpty());
  EXPECT_FALSE(deletes);
}

}  // namespace
}  // namespace vyr
