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

#include <filesystem>

#include "common/Global.h"
#include "common/RoleFields.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/system/FileSystem.h"
#include "shell/mainwindow/ui/VYRFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Builds the state of a logged-in user with an open import file directly in Global, without going
// through login or file opening. The paths come first because the table calls take them as
// arguments. The ASSERT lines stop SetUp at the first failed step, and the test body is then
// skipped.
class PrintFormEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    Global.WorkMainPath = Folder() + "main/";
    Global.WorkDataPath = Folder() + "data/";
    std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
    const auto starter =
        std::filesystem::path(VYR_EXECUTABLE).parent_path() / "MasterForms" / "VYRIStarter.DBT";
    CreateDBTTables(Global.WorkMainPath);
    FillCB2F0Defaults(Global.WorkMainPath);
    ASSERT_TRUE(ReadDBTFile(starter.string(), Global.WorkMainPath, false, true));
    ASSERT_TRUE(LoadFieldCodes(Global.WorkMainPath));
    Global.IEType = "I";
    ASSERT_TRUE(datafile::BuildWorkTables(Global.WorkDataPath, Global.WorkMainPath, false, false));
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
    Global.OpenDataBareName = "A1150001";
    Global.LoggedIn = true;
    Global.CanPrint = true;
  }
};

TEST_F(PrintFormEntryTest, POpensThePrintFormsDialogOnTheStarterMasterForm) {
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.DrawState();
  // Stays -1 if the timer callback does not run or finds no dialog, so the row count check at the
  // end fails in that case too.
  int forms = -1;
  bool previewOffered = false;
  // Queued before the click because a modal dialog holds mouseClick() until it closes. The
  // dialog's own event loop runs this callback, which reads the widgets and then closes the dialog
  // so that the test can go on.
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
  // A simulated click on a disabled button does nothing, so this stops the test before the queued
  // callback could run without a dialog.
  ASSERT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_GT(forms, 0);
  EXPECT_TRUE(previewOffered);
  EXPECT_TRUE(ui->Texts().empty());
}

}  // namespace
}  // namespace vyr
