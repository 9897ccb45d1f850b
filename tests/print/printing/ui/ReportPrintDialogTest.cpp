/*
 * Runs a report through the print dialog with nobody at the screen and reads back the PDF it
 * leaves. The fixture prepares a small report and presses the dialog's buttons from a timer; the
 * test then checks the file's name, the number of pages in it and the message shown. The printer
 * choice lasts beyond one dialog, so the fixture notes it before a test and puts it back
 * afterwards.
 */
#include "print/printing/ui/ReportPrintDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/Global.h"
#include "common/printing/render/PrinterDevice.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class ReportPrintDialogTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    found_ = CurrentPrinterChoice(ProgramPrinter());
  }
  void TearDown() override {
    ChoosePrinter(found_);
    ProgramTest::TearDown();
  }
  // A report of three pages, one row on each.
  static ReportDocument ThreePages() {
    Report report;
    // The slash cannot stand in a file name, so this title also tests its replacement: the PDF is
    // expected as 報關-清單.PDF.
    report.Title = "報關/清單"_b5;
    report.Page.Paper = PaperKind::Custom;
    // Page and band heights leave room for a single row, which the test needs in order to ask for
    // page 2 of 3.
    report.Page.CustomWidth = 100;
    report.Page.CustomHeight = 60;
    report.AddBand(BandKind::Detail, "D", 40)
        .Add({.Name = "No", .Kind = ComponentKind::DataText, .DataField = "No"});
    RowListSource rows({"No"});
    for (int i = 1; i <= 3; ++i) rows.AddRow({ReportValue::FromText("ROW" + std::to_string(i))});
    QtTextMeasurer measurer;
    return PrepareReport(report, &rows, measurer);
  }
  // Prints through the dialog, its 本頁 chosen.
  static void PrintShownPage(const ReportDocument& document, int page) {
    // Queued before the print call, because that call does not return until the dialog closes; the
    // timer fires inside the dialog's own event loop. A failed ASSERT leaves only this lambda, so
    // the dialog would then stay open.
    QTimer::singleShot(0, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->objectName(), "PrintDlgForm");
      EXPECT_TRUE(dialog->findChild<QWidget*>("WinWaitCBox")->isHidden());
      dialog->findChild<QRadioButton*>("PrtCurRBtn")->click();
      dialog->findChild<QPushButton*>("PrintBtn")->click();
    });
    PrintReportWithDialog(document, page);
  }

 private:
  PrinterChoice found_;
};

// The PDF takes the report's title for its name, in the folder the PDF
// files go to, and holds the page shown only; the broker is told where it
// went. With the folder gone, the print says why and writes nothing.
TEST_F(ReportPrintDialogTest, TheShownPageGoesToThePdfOfTheReportsName) {
  const ReportDocument document = ThreePages();
  ASSERT_EQ(document.Pages.size(), 3u);
  std::filesystem::create_directories(FolderPath() / "out");
  ChoosePrinter({{}, QString::fromStdString(Big5ToUtf8(Folder())) + "out/A1150001.PDF"});
  PrintShownPage(document, 2);
  const std::string pdf = Folder() + "out/"_b5 + "報關-清單.PDF"_b5;
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "報表已印到 PDF 檔：\r\n" + Big5ToUtf8(pdf));
  std::ifstream in(ToFsPath(pdf), std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::size_t pages = 0;
  // The 11 characters searched for also begin "/Type /Pages", the page tree node. Comparing 12
  // characters tells them apart: the tree node adds 0, a page object adds 1.
  for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
       at = bytes.find("/Type /Page", at + 1))
    pages += bytes.compare(at, 12, "/Type /Pages") != 0;
  EXPECT_EQ(pages, 1u);

  std::filesystem::remove_all(FolderPath() / "out");
  PrintShownPage(document, 2);
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_NE(ui->Texts()[1].find("無法寫入 PDF 檔 " + Big5ToUtf8(pdf)), std::string::npos) << ui->Texts()[1];
  // The failed print must not bring the removed folder back.
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "out"));
}

}  // namespace
}  // namespace vyr
