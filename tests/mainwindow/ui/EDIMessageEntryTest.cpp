#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <memory>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Catalogue.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class EDIMessageEntryTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    Global.WindowsPath = Folder();
    window = std::make_unique<TVYRFrm>();
    window->State().TableNameLabel = "FORM";
    Global.LoggedIn = true;
    Global.CanEDI = true;
    Global.EDIProgramFound = true;
    for (const char* name : {"MenuEDI", "N_Btn"}) window->State().Entry(name).Enabled = true;
    window->DrawState();
  }
  void TearDown() override {
    window.reset();
    MainDatabaseTest::TearDown();
  }
  // Closes the modal window the command opens and tells its name.
  void ExpectForm() {
    opened.clear();
    QTimer::singleShot(0, [this] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        opened = dialog->objectName();
        dialog->close();
      }
    });
  }
  std::unique_ptr<TVYRFrm> window;
  QString opened;
};

TEST_F(EDIMessageEntryTest, TheButtonTheKeyAndTheMenuEntryOpenTheConversionForm) {
  auto* button = window->findChild<QToolButton*>("N_Btn");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  ASSERT_TRUE(window->MenuEntry("MenuEDI")->isEnabled());
  ExpectForm();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(opened, "EDIMsgFrm");
  ExpectForm();
  QTest::keyClick(window.get(), Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(opened, "EDIMsgFrm");
  ExpectForm();
  window->MenuEntry("MenuEDI")->trigger();
  EXPECT_EQ(opened, "EDIMsgFrm");
}

TEST_F(EDIMessageEntryTest, NoSenderProgramOpensNothing) {
  Global.EDIProgramFound = false;
  ExpectForm();
  window->MenuEntry("MenuEDI")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
}  // namespace vyr
