/*
 * Drives the report preview window the way a user does, through its buttons, and checks what it
 * shows, saves and prints. A test prepares a document, gives it to a ReportPreviewFrm and reads
 * the outcome from the widgets, from files in the test folder and from the messages collected by
 * ui. Saving and printing go through dialogs that the program installs as hooks, so the tests
 * install their own and take them out again. Buttons and labels are found by object name, which
 * ties those names to the tests. The table at the end checks the file naming rules without a
 * window.
 */
#include "platform/report/ui/ReportPreviewFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/ui/QtSaveDialog.h"
#include "formats/spreadsheet/XlsxWorkbook.h"
#include "platform/report/DisplayMask.h"
#include "platform/report/GroupedListing.h"
#include "platform/report/PdfText.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportMessages.h"
#include "platform/report/ReportSaveKinds.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class ReportPreviewFrmTest : public test::ProgramTest {
 protected:
  QString Q(const std::string& big5Path) const { return QString::fromStdString(ToFsPath(big5Path).string()); }
  static QString Amount(double value) { return QString::fromStdString(FormatNumberMask(value, "#,##0.00")); }
};

// The one run of the full listing: shown in the preview, printed to a PDF
// file and read back page by page.
TEST_F(ReportPreviewFrmTest, GroupedListingPreviewsAndPrintsToPdf) {
  test::ListingTotals totals;
  auto rows = test::MakeListingRows(2000, &totals);
  Report report = test::MakeGroupedListing();
  QtTextMeasurer measurer;
  ReportPreviewFrm preview(PrepareReport(report, rows.get(), measurer));
  const int pages = preview.PageCount();
  ASSERT_GT(pages, 40);

  preview.show();
  auto* label = preview.findChild<QLabel*>(QStringLiteral("PageLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QStringLiteral("1 / %1").arg(pages));
  // PageIndex counts from 0 and the label from 1. One step back from the last page gives index
  // pages - 2, shown as pages - 1.
  QTest::mouseClick(preview.findChild<QToolButton*>(QStringLiteral("LastPageBtn")), Qt::LeftButton);
  EXPECT_EQ(preview.PageIndex(), pages - 1);
  EXPECT_FALSE(preview.findChild<QToolButton*>(QStringLiteral("NextPageBtn"))->isEnabled());
  QTest::mouseClick(preview.findChild<QToolButton*>(QStringLiteral("PriorPageBtn")), Qt::LeftButton);
  EXPECT_EQ(label->text(), QStringLiteral("%1 / %2").arg(pages - 1).arg(pages));
  QTest::mouseClick(preview.findChild<QToolButton*>(QStringLiteral("ZoomInBtn")), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(preview.Zoom(), 1.25);
  auto* view = preview.findChild<QWidget*>(QStringLiteral("PageView"));
  ASSERT_NE(view, nullptr);
  const QImage shown = view->grab().toImage();
  int dark = 0;
  // Every second pixel in both directions is enough to tell a drawn page from an empty one.
  for (int y = 0; y < shown.height(); y += 2)
    for (int x = 0; x < shown.width(); x += 2) dark += qGray(shown.pixel(x, y)) < 100;
  EXPECT_GT(dark, 100);  // the page is drawn, not just the grey desk

  const std::string file = Folder() + "listing.pdf";
  // The preview prints to whatever printer it is given, so a printer set to PDF output tests the
  // printing path without a device.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Q(file));
  ASSERT_TRUE(preview.Print(printer));

  const QStringList texts = test::PdfPageTexts(Q(file));
  ASSERT_EQ(texts.size(), pages);
  // PdfPageTexts returns NFKC text; titles left in their plain form might not match it.
  const QString title = QStringLiteral("文件管理報表").normalized(QString::NormalizationForm_KC);
  const QString customerTitle = QStringLiteral("客戶名稱").normalized(QString::NormalizationForm_KC);
  for (int p = 0; p < pages; ++p) {
    const QString& text = texts[p];
    EXPECT_TRUE(text.contains(QStringLiteral("FILE LISTING"))) << p;
    EXPECT_TRUE(text.contains(title)) << p;
    EXPECT_TRUE(text.contains(customerTitle)) << p;
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(p + 1))) << p;
    EXPECT_TRUE(text.contains(QStringLiteral("/ %1").arg(pages))) << p;
  }
  const QString all = texts.join(QChar(u'\n'));
  for (const auto& [customer, sum] : totals.ByCustomer) EXPECT_TRUE(all.contains(Amount(sum))) << customer;
  for (const auto& [region, sum] : totals.ByRegion) EXPECT_TRUE(all.contains(Amount(sum))) << region;
  EXPECT_TRUE(texts.last().contains(Amount(totals.Total)));
  // Detail rows are counted by the start of their file names, so a row lost or printed twice at a
  // page break changes the sum.
  EXPECT_EQ(all.count(QStringLiteral("F0")) + all.count(QStringLiteral("F1")), 2000);
}

TEST_F(ReportPreviewFrmTest, SavesAsPdfOrTextAndReportsFailures) {
  Report report;
  report.Title = "小報表"_b5;
  report.AddBand(BandKind::Title, "T", 10).Add({.Name = "L", .Caption = "SMALL REPORT"});
  QtTextMeasurer measurer;
  ReportPreviewFrm preview(PrepareReport(report, nullptr, measurer));
  EXPECT_EQ(preview.windowTitle(), QStringLiteral("小報表"));
  // With a single page there is nowhere to go, and the button must be off from the start.
  EXPECT_FALSE(preview.findChild<QToolButton*>(QStringLiteral("NextPageBtn"))->isEnabled());

  // The kind is taken from the extension without regard to case, and the name is written as given.
  ASSERT_TRUE(preview.SaveAs(Folder() + "small.PDF"));
  EXPECT_TRUE(
      test::PdfPageTexts(Q(Folder() + "small.PDF")).value(0).contains(QStringLiteral("SMALL REPORT")));
  ASSERT_TRUE(preview.SaveAs(Folder() + "small.txt"));
  // The failing save shows a message, so its answer is set beforehand. The count of one also shows
  // that the two successful SaveAs calls said nothing.
  ui->Answer(mrOk);
  EXPECT_FALSE(preview.SaveAs(Folder() + "missing/small.pdf"));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("missing/small.pdf"), std::string::npos);
}

// A listing over several pages saved as a workbook: the heading of every
// page stands once at its cell, the rows one below the other from theirs,
// and an item without a cell stays out.
TEST_F(ReportPreviewFrmTest, SavesAWorkbookWithTheHeadingOnceAndARowPerDetail) {
  Report report;
  // The low sheet of 60 mm spreads twenty rows over several pages, so a heading repeated per page
  // or a gap at a page break would show in the sheet.
  report.Page.Paper = PaperKind::Custom;
  report.Page.CustomWidth = 100;
  report.Page.CustomHeight = 60;
  ReportBand& header = report.AddBand(BandKind::PageHeader, "H", 10);
  // ExportRow and ExportColumn count from 1, while the sheet read back counts from 0: row 1,
  // column 2 is found as cell(0, 1).
  header.Add(
      {.Name = "Heading", .Caption = "報關單號"_b5, .ExportRow = 1, .ExportColumn = 2, .OnHeader = true});
  header.Add({.Name = "NoCell", .Caption = "NOT IN THE SHEET", .Left = 40});
  ReportBand& detail = report.AddBand(BandKind::Detail, "D", 6);
  // The detail's ExportRow is where the first row goes, and later rows move down from there: A1
  // lands at index 1 and A20 at index 20, across all page breaks.
  detail.Add(
      {.Name = "No", .Kind = ComponentKind::DataText, .DataField = "No", .ExportRow = 2, .ExportColumn = 2});
  detail.Add({.Name = "Name",
              .Kind = ComponentKind::DataText,
              .DataField = "Name",
              .Left = 30,
              .ExportRow = 2,
              .ExportColumn = 3});
  RowListSource rows({"No", "Name"});
  for (int i = 1; i <= 20; ++i)
    rows.AddRow({ReportValue::FromText("A" + std::to_string(i)),
                 ReportValue::FromText("貨品"_b5 + std::to_string(i))});
  QtTextMeasurer measurer;
  ReportPreviewFrm preview(PrepareReport(report, &rows, measurer));
  ASSERT_GT(preview.PageCount(), 2);
  const std::string file = Folder() + "清單.xlsx"_b5;
  ASSERT_TRUE(preview.SaveAs(file));

  spreadsheet::XlsxWorkbook workbook;
  ASSERT_TRUE(workbook.Open(file));
  std::vector<spreadsheet::XlsxRow> sheet;
  ASSERT_TRUE(workbook.ReadSheet(0, sheet));
  // One heading row and twenty detail rows.
  ASSERT_EQ(sheet.size(), 21u);
  // Rows hold only as many cells as they need, so a column past the end reads as empty text.
  const auto cell = [&](std::size_t row, std::size_t column) {
    const std::vector<spreadsheet::XlsxCell>& cells = sheet[row].Cells;
    return column < cells.size() ? cells[column].Text : std::string();
  };
  EXPECT_EQ(sheet[0].Index, 0);
  EXPECT_EQ(cell(0, 1), "報關單號");
  EXPECT_EQ(cell(0, 0), "");
  for (std::size_t i = 1; i <= 20; ++i) {
    EXPECT_EQ(sheet[i].Index, static_cast<int>(i)) << i;
    EXPECT_EQ(cell(i, 1), "A" + std::to_string(i)) << i;
    EXPECT_EQ(cell(i, 2), "貨品" + std::to_string(i)) << i;
    EXPECT_EQ(sheet[i].Cells.size(), 3u) << i;
  }
  // Two cells, the empty one and the heading: the item without a cell added nothing to the row.
  ASSERT_EQ(sheet[0].Cells.size(), 2u);
}

// A workbook's or a listing's name never holds PDF bytes. Straight: a name
// of no kind the preview writes is refused. Through the program's save
// dialog, started in the user's files: PDF chosen and "small.xls" typed
// brings the dialog back, after saying why, with "small.pdf", and the PDF
// goes there.
TEST_F(ReportPreviewFrmTest, ANameOfAnotherTypeNeverHoldsAPdf) {
  Report report;
  report.AddBand(BandKind::Title, "T", 10).Add({.Name = "L", .Caption = "SMALL REPORT"});
  QtTextMeasurer measurer;
  ReportPreviewFrm preview(PrepareReport(report, nullptr, measurer));
  ui->Answer(mrOk);
  EXPECT_FALSE(preview.SaveAs(Folder() + "small.csv"));
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "small.csv"));

  // The dialog opens in this folder, which start confirms further down.
  Global.DefaultDataPath = Folder();
  InstallQtSaveDialog();
  ui->Answer(mrOk);
  std::vector<QString> accepted;
  QString start;
  QPointer<QFileDialog> handled;
  QTimer answerer;
  // The click on the save button does not return while the dialog is open. The timer keeps firing
  // in the dialog's own event loop, and that is where the dialog gets its answers.
  answerer.callOnTimeout([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // A tick may come while an answered dialog is still closing, so each dialog is handled once.
    // The QPointer turns null when the dialog is deleted, so a new dialog at the same address
    // still counts as new.
    if (dialog == nullptr || dialog == handled) return;
    handled = dialog;
    // Only the first dialog gets a choice and a name. The second is accepted as it stands, so its
    // file name is the one the program proposed.
    if (accepted.empty()) {
      start = dialog->directory().absolutePath() + "/";
      dialog->selectNameFilter(dialog->nameFilters().at(0));
      dialog->selectFile(Q(Folder() + "small.xls"));
    }
    accepted.push_back(dialog->selectedFiles().value(0));
    // QFileDialog keeps accept protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  answerer.start(5);
  preview.findChild<QToolButton*>(QStringLiteral("SaveBtn"))->click();
  answerer.stop();
  // The dialog is installed for the whole program, not for this preview, and must not stay behind
  // for the tests that follow.
  InstallSaveDialog(nullptr);

  EXPECT_EQ(start, Q(Folder()));
  // Exactly two rounds: the name of another type was turned down once, and the proposed name went
  // through.
  ASSERT_EQ(accepted.size(), 2u);
  EXPECT_EQ(accepted[1], Q(Folder() + "small.pdf"));
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "small.xls"));
  EXPECT_TRUE(
      test::PdfPageTexts(Q(Folder() + "small.pdf")).value(0).contains(QStringLiteral("SMALL REPORT")));
  // In order: the refusal of "small.csv", the reason for the second dialog, and the note of the
  // saved file.
  ASSERT_EQ(ui->Texts().size(), 3u);
  EXPECT_NE(ui->Texts()[0].find(".xlsx"), std::string::npos) << ui->Texts()[0];
  EXPECT_NE(ui->Texts()[1].find("small.xls"), std::string::npos) << ui->Texts()[1];
  EXPECT_NE(ui->Texts()[1].find("small.pdf"), std::string::npos) << ui->Texts()[1];
  // The file saved is named to the user.
  EXPECT_EQ(ui->Texts()[2], "報表已存檔：\r\n" + Big5ToUtf8(Folder()) + "small.pdf");
}

// Printing is the program's: until the program lends its print dialog the
// preview offers none; then 列印 hands it the pages and the page shown.
TEST_F(ReportPreviewFrmTest, PrintsOnlyThroughTheProgramsPrintDialog) {
  Report report;
  report.Page.Paper = PaperKind::Custom;
  report.Page.CustomWidth = 100;
  report.Page.CustomHeight = 60;
  report.AddBand(BandKind::Title, "T", 10).Add({.Name = "L", .Caption = "SMALL REPORT"});
  ReportBand& detail = report.AddBand(BandKind::Detail, "D", 20);
  detail.Add({.Name = "No", .Kind = ComponentKind::DataText, .DataField = "No"});
  RowListSource rows({"No"});
  for (int i = 1; i <= 8; ++i) rows.AddRow({ReportValue::FromText(std::to_string(i))});
  QtTextMeasurer measurer;
  InstallReportPrinting(nullptr);
  // A preview made while no print dialog is installed has its button off. The second preview is
  // built after the installation, from the same rows, which can be run through again.
  ReportPreviewFrm idle(PrepareReport(report, &rows, measurer));
  EXPECT_FALSE(idle.findChild<QToolButton*>(QStringLiteral("PrintBtn"))->isEnabled());

  std::vector<std::pair<std::size_t, int>> printed;
  // The handler writes to a local list by reference, so it has to be taken out before the test
  // returns.
  InstallReportPrinting([&printed](const ReportDocument& document, int currentPage) {
    printed.emplace_back(document.Pages.size(), currentPage);
  });
  ReportPreviewFrm preview(PrepareReport(report, &rows, measurer));
  ASSERT_GT(preview.PageCount(), 1);
  // ShowPage counts from 0, but the print dialog receives the page as the user sees it: index 1
  // arrives as 2.
  preview.ShowPage(1);
  auto* print = preview.findChild<QToolButton*>(QStringLiteral("PrintBtn"));
  ASSERT_TRUE(print->isEnabled());
  print->click();
  InstallReportPrinting(nullptr);
  EXPECT_EQ(printed,
            (std::vector<std::pair<std::size_t, int>>{{static_cast<std::size_t>(preview.PageCount()), 2}}));
  EXPECT_TRUE(ui->Texts().empty());
}

// A name without an extension gets that of the chosen kind, and a fitting extension stays as typed
// in upper or lower case. The extension of another type gives no name at all, which the loop turns
// into "". In "/out.d/a" the dot belongs to the folder and does not count as an extension.
TEST(ReportSaveKindsTest, TheChosenTypeDecidesTheName) {
  const struct {
    const char* Name;
    ReportFileKind Kind;
    const char* Written;  // "" when the name is another type's
  } cases[] = {
      {"/out/a", ReportFileKind::Pdf, "/out/a.pdf"},
      {"/out/a.PDF", ReportFileKind::Pdf, "/out/a.PDF"},
      {"/out/a.xls", ReportFileKind::Pdf, ""},
      {"/out/a.csv", ReportFileKind::Text, ""},
      {"/out/a.txt", ReportFileKind::Pdf, ""},
      {"/out/a.Xlsx", ReportFileKind::Workbook, "/out/a.Xlsx"},
      {"/out.d/a", ReportFileKind::Text, "/out.d/a.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReportNameForChosenKind(c.Name, c.Kind).value_or(""), c.Written) << c.Name;
  // Unlike the check above, this call replaces the extension, which is how a proposal such as
  // "small.pdf" can be made from "small.xls".
  EXPECT_EQ(ReportNameOfKind("/out/a.xls", ReportFileKind::Workbook), "/out/a.xlsx");
  EXPECT_EQ(ReportKindOfFilter(2), ReportFileKind::Text);
  // A filter number outside the list falls back to PDF.
  EXPECT_EQ(ReportKindOfFilter(9), ReportFileKind::Pdf);
}

}  // namespace
}  // namespace vyr
