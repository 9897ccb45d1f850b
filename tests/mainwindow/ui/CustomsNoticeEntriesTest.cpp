/*
 * Triggers two menu entries and compares the object name of the modal window that appears with the
 * expected one. Each window is left through its own ExitBtn, so the test also depends on that
 * button ending the modal loop.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class CustomsNoticeEntriesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
  }
  TVYRFrm window;
};

// Each edit-menu entry opens its notice list modally.
TEST_F(CustomsNoticeEntriesTest, EachEntryOpensItsList) {
  const struct {
    const char* Entry;
    const char* Form;
  } entries[] = {{"Report5204MenuItem", "Report5204Frm"}, {"Report5110MenuItem", "Report5110Frm"}};
  for (const auto& e : entries) {
    SCOPED_TRACE(e.Entry);
    QAction* entry = window.MenuEntry(e.Entry);
    ASSERT_NE(entry, nullptr);
    // trigger() does nothing on a disabled action, so the entry is enabled by hand; when the
    // program itself enables it is not checked here.
    entry->setEnabled(true);
    std::string opened;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      opened = dialog->objectName().toStdString();
      dialog->findChild<QPushButton*>("ExitBtn")->click();
    });
    entry->trigger();
    EXPECT_EQ(opened, e.Form);
  }
}

}  // namespace
}  // namespace vyr
