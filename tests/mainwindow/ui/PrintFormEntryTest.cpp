// The main window's print command over the starter import master form: P
// opens the print-forms dialog listing the master form's printable forms.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "editors/StarterWork.h"
#include "mainwindow/ui/VYRFrm.h"
#include "print/printing/PrintingHooks.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class PrintFormEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
    Global.OpenDataBareName = "A1150001";
    Global.LoggedIn = true;
    Global.CanPrint = true;
    // As this executable's first test finds it, whatever an earlier test
    // wired: no printer-font tool.
    hooks.Install(&PrintingHooks::ChoosePrinterFonts, {});
  }
  test::ScopedHooks hooks;
};

TEST_F(PrintFormEntryTest, POpensThePrintFormsDialogOnTheStarterMasterForm) {
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.DrawState();
  int forms = -1;
  bool previewOffered = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "PrintForm");
    forms = dialog->findChild<QTableWidget*>("FormDBGrid")->rowCount();
    previewOffered = dialog->findChild<QPushButton*>("PreviewSBtn")->isEnabled();
    // Printer-font printing comes with its own tool.
    EXPECT_FALSE(dialog->findChild<QPushButton*>("RealPrintSBtn")->isEnabled());
    dialog->close();
  });
  auto* button = window.findChild<QToolButton*>("P_Btn");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_GT(forms, 0);
  EXPECT_TRUE(previewOffered);
  EXPECT_TRUE(ui->Texts().empty());
}

// With UseNormalPrevFrm, P opens the plain preview's form picker instead.
TEST_F(PrintFormEntryTest, PWithUseNormalPrevFrmOpensTheFormPicker) {
  Global.UseNormalPrevFrm = true;
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.DrawState();
  QString opened;
  int forms = -1;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    opened = dialog->objectName();
    forms = dialog->findChild<QTableWidget*>("FormDBGrid")->rowCount();
    dialog->close();
  });
  QTest::mouseClick(window.findChild<QToolButton*>("P_Btn"), Qt::LeftButton);
  EXPECT_EQ(opened, "PurePrintForm");
  EXPECT_GT(forms, 0);
  EXPECT_TRUE(ui->Texts().empty());
}

}  // namespace
}  // namespace vyr
