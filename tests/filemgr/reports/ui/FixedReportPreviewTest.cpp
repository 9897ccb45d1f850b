// The fixed registry reports reached as a user reaches them: the report
// chooser previews them through the installed report forms, and the row
// maintenance window's print button opens the chooser over the rows chosen.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/FileMgrWindowTest.h"
#include "filemgr/reports/FixedReportLayout.h"
#include "filemgr/reports/ReportHooks.h"
#include "filemgr/reports/ui/FixedReportPreview.h"
#include "filemgr/reports/ui/PrintFileMgrFrm.h"
#include "filemgr/tools/ui/RowMaintFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/Query.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/system/FileSystem.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class FixedReportPreviewTest : public test::FileMgrWindowTest {
 protected:
  void SetUp() override {
    FileMgrWindowTest::SetUp();
    Global.CanPrintDB = true;
    Global.Settings.Texts["FMExportPath"] = Folder();
    hooks.Install(&FileMgrReportHooks::PrintFixedReport, PrintFixedFileMgrReport);
  }
  test::ScopedHooks hooks;
};

TEST_F(FixedReportPreviewTest, TheChooserPreviewsAListAndWritesItsTextAfterwards) {
  Query rows(MainDatabaseName());
  rows.SetSQL("Select * From `FileMgr`\r\nOrder By `Customer`");
  TPrintFileMgrFrm chooser;
  chooser.ReportQuery = &rows;
  chooser.show();
  chooser.findChild<QAbstractButton*>("ExportCBox")->click();
  int pages = 0;
  QTimer::singleShot(0, [&pages] {
    auto* preview = qobject_cast<ReportPreviewFrm*>(QApplication::activeModalWidget());
    if (!preview) return;
    pages = preview->PageCount();
    preview->reject();
  });
  chooser.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "VYRFR01_2026121301.TXT")));
}

TEST_F(FixedReportPreviewTest, RowMaintenancePrintsTheRowsChosenAndComesBackToItsRow) {
  TFileMgrQueryFrm manager(0);
  manager.RefreshFileList();
  ASSERT_TRUE(manager.Rows().Locate("FileName", {Variant("B2")}));
  manager.Grid()->SelectCurrentRow();
  TEditFileMgrFrm form(manager.Rows(), manager.Grid()->SelectedRows(), &manager);
  form.show();
  ASSERT_TRUE(manager.Rows().Locate("FileName", {Variant("C3")}));
  auto* print = form.findChild<QPushButton*>("PrintBtn");
  ASSERT_TRUE(print->isEnabled());
  int listed = -1;
  QTimer::singleShot(0, [&listed] {
    auto* chooser = qobject_cast<TPrintFileMgrFrm*>(QApplication::activeModalWidget());
    if (!chooser) return;
    chooser->ReportQuery->Open();
    listed = chooser->ReportQuery->RecordCount();
    chooser->ReportQuery->Close();
    chooser->reject();
  });
  ui->Answer(mrYes);  // only the row chosen
  print->click();
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(manager.Rows().FieldByName("FileName").AsString(), "C3");

  // Opened elsewhere, without a file manager's listing, it cannot print.
  TEditFileMgrFrm alone(manager.Rows(), {});
  EXPECT_FALSE(alone.findChild<QPushButton*>("PrintBtn")->isEnabled());
}

// With VYR_LOOK_DIR set, leaves the first page of each list there as a
// picture, to be looked at as a user sees the preview.
TEST_F(FixedReportPreviewTest, DISABLED_LookAtTheReports) {
  const char* dir = std::getenv("VYR_LOOK_DIR");
  if (!dir) GTEST_SKIP();
  Query rows(MainDatabaseName());
  rows.SetSQL("Select * From `FileMgr`\r\nOrder By `Customer`");
  for (int kind : {0, 1, 2, 3, 4, 5}) {
    FileMgrReportRequest request;
    request.Kind = kind;
    request.Rows = &rows;
    QtTextMeasurer measurer;
    RunFixedReport(request, measurer, [&](ReportDocument document) {
      SaveReportPageImage(document, 0, std::string(dir) + "/fixed" + std::to_string(kind) + ".png", 96);
    });
  }
}

}  // namespace
}  // namespace vyr
