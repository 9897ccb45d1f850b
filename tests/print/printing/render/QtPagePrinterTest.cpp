#include <gtest/gtest.h>

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "platform/db/Query.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/composer/PageTable.h"
#include "print/preview/PreviewPage.h"
#include "print/printing/PrintSequence.h"
#include "print/printing/render/PageFiles.h"
#include "print/printing/render/QtPagePrinter.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

QString RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// One NFKC text per page, as pdftotext gives it back.
QStringList PdfPages(const QString& file) {
  QStringList pages =
      RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                               QStringLiteral("UTF-8"), file, QStringLiteral("-")})
          .normalized(QString::NormalizationForm_KC)
          .split(QChar(u'\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

class QtPagePrinterTest : public test::ProgramTest {
 protected:
  // Three A4 pages, the second landscape, each with a declaration number
  // in the default font and a page text in a sans-serif CJK font.
  void SetUp() override {
    ProgramTest::SetUp();
    table.SetFolder(Folder());
    table.Create();
    for (int page = 1; page <= 3; ++page) {
      table.PageNo = page;
      PageDescription desc;
      desc.Width = page == 2 ? 1123 : 794;
      desc.Height = page == 2 ? 794 : 1123;
      desc.Landscape = page == 2;
      desc.FontName = "細明體"_b5;
      desc.FontSize = 11;
      table.InsertPageDescRow(desc);
      table.Font.Name = "細明體"_b5;
      table.Font.Size = 11;
      table.InsertTextRow("A", kModeText, "AA/BB/12/345/6789" + std::to_string(page), 100, 100);
      table.Font.Name = "微軟正黑體"_b5;
      table.InsertTextRow("A", kModeText, "第 "_b5 + std::to_string(page) + " 頁 2026-12-13"_b5, 200, 100);
      // A face whose digits Qt's PDF writer would lose from the text layer.
      table.Font.Name = "Noto Serif CJK TC";
      table.InsertTextRow("A", kModeText, "NO. 12/345/6789"_b5 + std::to_string(page) + " 號"_b5, 300, 100);
    }
    table.Close();
  }

  QtTextMeasurer measurer;
  PageTable table{measurer};
};

TEST_F(QtPagePrinterTest, APdfPrinterGetsEveryPageWithItsTextLayerWhole) {
  const QString file = QString::fromStdString(Big5ToUtf8(Folder()) + "out.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  QtPagePrinter pages(printer, [this](int form, int page, ShownPage& shown) {
    return LoadShownPage(Folder(), 0, form, page, shown, {});
  });
  DialogPrint print;
  print.PageCount = print.LastPage = 3;
  ASSERT_TRUE(PrintDialogRange(print, pages));

  const QString info = RunProgram(QStringLiteral("pdfinfo"), {file});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595")))) << info.toStdString();
  const QStringList texts = PdfPages(file);
  ASSERT_EQ(texts.size(), 3);
  for (int page = 1; page <= 3; ++page) {
    const QString text = texts[page - 1];
    EXPECT_TRUE(text.contains(QStringLiteral("AA/BB/12/345/6789%1").arg(page))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第 %1 頁 2026-12-13").arg(page))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("NO. 12/345/6789%1 號").arg(page))) << text.toStdString();
  }
}

// A PDF file's texts take the character spacing set for PDF files: the
// declaration number grows wider with it, and its text layer stays whole.
TEST_F(QtPagePrinterTest, PdfFilesSpaceTheirCharactersAsSet) {
  // The right edge of the word that starts with the given text.
  auto rightEdge = [this](double spacing) {
    Global.Settings.Decimals["PDFCharSpacing"] = spacing;
    const std::string file = Folder() + "spaced.pdf";
    std::string error;
    bool given = false;
    EXPECT_TRUE(WritePagesToPdf(
        file,
        [&](ShownPage& shown) {
          if (given) return false;
          given = true;
          return LoadShownPage(Folder(), 0, 0, 1, shown, {});
        },
        PageDrawOptions{}, error))
        << error;
    const QString path = QString::fromStdString(Big5ToUtf8(file));
    const QString text = PdfPages(path).value(0);
    for (const QString& whole : {QStringLiteral("AA/BB/12/345/67891"), QStringLiteral("第 1 頁 2026-12-13"),
                                 QStringLiteral("NO. 12/345/67891 號")})
      EXPECT_TRUE(text.contains(whole)) << spacing << " " << text.toStdString();
    const QString boxes =
        RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const QRegularExpressionMatch word =
        QRegularExpression(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>AA/BB")).match(boxes);
    EXPECT_TRUE(word.hasMatch()) << boxes.toStdString();
    return word.captured(1).toDouble();
  };
  // Eighteen characters 0.155 mm apart: about 8 points wider.
  EXPECT_NEAR(rightEdge(0.155) - rightEdge(0), 18 * 0.155 * 72 / 25.4, 1.5);
}

// Each job on a PDF printer is a file of its own, the later ones numbered,
// and the printer keeps the chosen file for the next print; a job that
// cannot start says why and where the way goes on.
TEST_F(QtPagePrinterTest, EachPdfJobIsAFileAndAFailedStartSaysWhy) {
  const QString file = QString::fromStdString(Big5ToUtf8(Folder()) + "form.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  {
    QtPagePrinter pages(printer, [this](int form, int page, ShownPage& shown) {
      return LoadShownPage(Folder(), 0, form, page, shown, {});
    });
    for (int page = 1; page <= 3; ++page) {
      pages.RenderPage(0, page, PageOffsets::None);
      pages.Print(PrintStep::StartJob);
      pages.Print(PrintStep::EndJob);
    }
    EXPECT_EQ(pages.PdfFiles(), (std::vector<std::string>{Folder() + "form.pdf", Folder() + "form-2.pdf",
                                                          Folder() + "form-3.pdf"}));
  }
  EXPECT_EQ(printer.outputFileName(), file);
  const QStringList third = PdfPages(QString::fromStdString(Big5ToUtf8(Folder()) + "form-3.pdf"));
  ASSERT_EQ(third.size(), 1);
  EXPECT_TRUE(third[0].contains(QStringLiteral("AA/BB/12/345/67893"))) << third[0].toStdString();

  struct Case {
    QString file;
    const char* says;
  };
  for (const Case& c :
       {Case{QString(), "也沒有指定 PDF 檔"},
        Case{QStringLiteral("/nonexistent folder/form.pdf"), "無法寫入 PDF 檔 /nonexistent folder"}}) {
    QPrinter nowhere(QPrinter::HighResolution);
    nowhere.setOutputFormat(QPrinter::PdfFormat);
    nowhere.setOutputFileName(c.file);
    QtPagePrinter pages(nowhere, [this](int form, int page, ShownPage& shown) {
      return LoadShownPage(Folder(), 0, form, page, shown, {});
    });
    pages.RenderPage(0, 1, PageOffsets::None);
    try {
      pages.Print(PrintStep::StartJob);
      ADD_FAILURE() << "started";
    } catch (const std::runtime_error& error) {
      const std::string text = Big5ToUtf8(error.what());
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
      EXPECT_NE(text.find("「列印到 PDF 檔案...」"), std::string::npos) << text;
    }
    EXPECT_TRUE(pages.PdfFiles().empty());
  }
}

// Older files of the numbered names are asked about once in a print, as the
// chosen file was: kept, the jobs take the next free numbers and the old
// files stay as they were; agreed, the print writes over them.
TEST_F(QtPagePrinterTest, OlderNumberedPdfFilesAreAskedAboutOncePerPrint) {
  for (const bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "overwritten" : "kept");
    const std::string folder = Folder() + (overwrite ? "yes/" : "no/");
    std::filesystem::create_directories(ToFsPath(folder));
    for (const char* old : {"form-2.pdf", "form-3.pdf"})
      WriteFile((overwrite ? "yes/" : "no/") + std::string(old), "OLD");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Big5ToUtf8(folder) + "form.pdf"));
    const std::size_t before = ui->Messages().size();
    ui->Answer(overwrite ? mrYes : mrNo);
    {
      QtPagePrinter pages(printer, [this](int form, int page, ShownPage& shown) {
        return LoadShownPage(Folder(), 0, form, page, shown, {});
      });
      for (int page = 1; page <= 3; ++page) {
        pages.RenderPage(0, page, PageOffsets::None);
        pages.Print(PrintStep::StartJob);
        pages.Print(PrintStep::EndJob);
      }
      const std::vector<std::string> expected =
          overwrite
              ? std::vector<std::string>{folder + "form.pdf", folder + "form-2.pdf", folder + "form-3.pdf"}
              : std::vector<std::string>{folder + "form.pdf", folder + "form-4.pdf", folder + "form-5.pdf"};
      EXPECT_EQ(pages.PdfFiles(), expected);
    }
    ASSERT_EQ(ui->Messages().size(), before + 1);
    EXPECT_NE(ui->Messages().back().Text.find("form-2.pdf] 已存在，要覆蓋嗎 ?"), std::string::npos);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(folder + "form-2.pdf", bytes));
    EXPECT_EQ(bytes == "OLD", !overwrite);
  }
}

class PaperSourceTest : public test::ProgramTest {};

// A tray chosen by its standard name, in any case, feeds the printer; a tray
// typed by the printer's own name, or none, leaves the source as it was.
TEST_F(PaperSourceTest, ATrayByItsNameFeedsThePrinter) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(Big5ToUtf8(Folder() + "trays.pdf")));
  printer.setPaperSource(QPrinter::Auto);
  struct Case {
    const char* name;
    QPrinter::PaperSource source;
  };
  for (const Case& c :
       {Case{"Lower", QPrinter::Lower}, Case{"manual", QPrinter::Manual},
        Case{" EnvManual ", QPrinter::EnvelopeManual}, Case{"Tray2", QPrinter::EnvelopeManual},
        Case{"", QPrinter::EnvelopeManual}, Case{"AnyLargeFormat", QPrinter::LargeFormat}}) {
    ApplyPaperSource(printer, c.name);
    EXPECT_EQ(printer.paperSource(), c.source) << c.name;
  }
  // A print class's side takes its tray.
  QtPagePrinter out(printer, [](int, int, ShownPage&) { return false; });
  out.UseSide("", "Cassette", "", true, 0, 0);
  EXPECT_EQ(printer.paperSource(), QPrinter::Cassette);
}

}  // namespace
}  // namespace vyr
