/*
 * Triggers menu entries and the M button of a main window and compares the object name of the
 * modal window that opens with the expected one. The tests raise the Global rights and the
 * data-file name step by step, so a refusal is seen before the success that follows. These globals
 * and the recorded messages carry over within a test, so the order of the expectations matters.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ImportEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    window.State().TableNameLabel = "FORM";
  }
  // Triggers the entry and gives the object name of the modal window it opened.
  std::string OpenedBy(const char* entryName) {
    QAction* entry = window.MenuEntry(entryName);
    EXPECT_NE(entry, nullptr) << entryName;
    if (entry == nullptr) return {};
    // trigger() does nothing on a disabled action, so the entry is enabled by force and a refusal
    // has to come from its handler.
    entry->setEnabled(true);
    std::string opened;
    // Queued before trigger(), which is held up while a modal window is open; the callback then
    // runs in that window's event loop and closes it.
    QTimer::singleShot(0, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        opened = dialog->objectName().toStdString();
        dialog->close();
      }
    });
    entry->trigger();
    return opened;
  }
  TVYRFrm window;
};

TEST_F(ImportEntryTest, EntriesOpenTheirWindows) {
  EXPECT_EQ(OpenedBy("PDF2Text"), "PDF2TextFrm");
  EXPECT_EQ(OpenedBy("NewPDF2Text"), "PDF2TextFrm");
  EXPECT_EQ(OpenedBy("WordFrameData2Text"), "RTF2TextFrm");
  // The import needs the rights and a data file.
  EXPECT_EQ(OpenedBy("MenuImportData"), "");
  Global.CanImport = Global.CanUpdate = true;
  EXPECT_EQ(OpenedBy("MenuImportData"), "");
  // Two refusals have happened by now, yet only one message is recorded, the one about the data
  // file.
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "資料檔尚未載入 !");
  Global.OpenDataBareName = "OPEN";
  EXPECT_EQ(OpenedBy("MenuImportData"), "ImportTXDataFrm");
  // The M button works once the session enables it.
  Global.LoggedIn = true;
  window.State().Entries["M_Btn"].Enabled = true;
  window.DrawState();
  for (const MainButtonWidget& button : window.Buttons()) {
    if (button.Name != "M_Btn") continue;
    ASSERT_TRUE(button.Button->isEnabled());
    std::string opened;
    QTimer::singleShot(0, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        opened = dialog->objectName().toStdString();
        dialog->close();
      }
    });
    QTest::mouseClick(button.Button, Qt::LeftButton);
    EXPECT_EQ(opened, "ImportTXDataFrm");
  }
}

TEST_F(ImportEntryTest, TheCatalogueOfConversionTablesHasItsEntry) {
  window.DrawState();
  QAction* entry = window.MenuEntry("SetTansferMap");
  ASSERT_NE(entry, nullptr);
  // Checked before OpenedBy, which enables the entry itself and would hide a greyed one.
  EXPECT_TRUE(entry->isEnabled());
  // It needs the rights of the import.
  EXPECT_EQ(OpenedBy("SetTansferMap"), "");
  Global.CanImport = Global.CanUpdate = true;
  EXPECT_EQ(OpenedBy("SetTansferMap"), "EditDTXFrm");
}

}  // namespace
}  // namespace vyr
