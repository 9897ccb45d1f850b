/*
 * Sends an imported user report through the print function that the chooser uses, and checks both
 * the preview and the export file. The request carries a query with its SQL and parameter set but
 * not opened here. Printing blocks in the modal preview until a timer has read its pages and
 * closed it.
 */
#include "filemgr/userreports/ui/PrintFileMgrReport0Frm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QTimer>

#include "common/files/TextFiles.h"
#include "filemgr/reports/ReportHooks.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/UserReportFixture.h"
#include "platform/report/ReportTextExport.h"
#include "platform/report/ui/ReportPreviewFrm.h"

namespace vyr {
namespace {

class PrintFileMgrReport0FrmTest : public test::UserReportRegistryTest {};

TEST_P(PrintFileMgrReport0FrmTest, TheChoosersUserReportIsPreviewedAndExported) {
  if (IsSkipped()) return;
  AddRegistry();
  ASSERT_TRUE(ImportUserReportLines(test::ListReportText("LIST")).Imported);
  const UserReportRequest given = Request("LIST");
  Query rows("");
  rows.SetSQL(given.Sql);
  rows.ParamByName("Op").SetAsString("ADMIN");
  FileMgrReportRequest request;
  request.Kind = 99;
  request.Rows = &rows;
  request.ReportName = "LIST";
  request.Export = true;
  request.ExportFile = given.ExportFile;
  int pages = 0;
  std::vector<std::string> text;
  QTimer closing;
  // The timer repeats on each pass of the event loop until the preview is the active modal window.
  // Pages and text must be copied before close(), which lets the print call return.
  QObject::connect(&closing, &QTimer::timeout, [&] {
    auto* preview = qobject_cast<ReportPreviewFrm*>(QApplication::activeModalWidget());
    if (preview == nullptr) return;
    pages = preview->PageCount();
    text = ReportTextLines(preview->Document());
    preview->close();
  });
  closing.start(0);
  EXPECT_TRUE(PrintFileMgrUserReport(request));
  EXPECT_EQ(pages, 2);
  // 1,002 is 1000 + 2, the first two exported amounts. It appears in the preview only, as the
  // exported lines carry no such figure.
  EXPECT_TRUE(std::any_of(text.begin(), text.end(),
                          [](const std::string& line) { return line.find("1,002") != std::string::npos; }));
  std::vector<std::string> exported;
  ASSERT_TRUE(LoadTextLines(request.ExportFile, exported));
  EXPECT_EQ(exported, (std::vector<std::string>{"LIST", "  1 11/11/1111     1000", "  2 22/22/2222        2",
                                                "  1 33/33/3333        3"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, PrintFileMgrReport0FrmTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
