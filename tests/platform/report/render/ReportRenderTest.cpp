/*
 * Checks the Qt side of report output: the choice of fonts, the measuring of text, and the drawing
 * of a document to PDF and to images. Where the engine tests compare page items, these read the
 * result back, PDF text and font names through the command-line tools and pictures pixel by pixel.
 * The expected names and widths belong to particular fonts, so the tests need those fonts
 * installed, as well as pdftotext and pdffonts.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "platform/report/PdfText.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/FontAliases.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class ReportRenderTest : public test::ProgramTest {};

// Paths in the program are Big5 strings; Qt and the command-line tools need them converted through
// ToFsPath, or Chinese file names would not be found.
QString Q(const std::string& big5Path) { return QString::fromStdString(ToFsPath(big5Path).string()); }

// The first family in the list is the preferred one and the rest are fallbacks. value(0) gives an
// empty string for an empty list, so a missing alias fails the comparison without reading out of
// range.
TEST(FontAliasTest, OriginalFontNamesFindInstalledFonts) {
  EXPECT_EQ(FontFamiliesFor("細明體"_b5).value(0), QStringLiteral("AR PL UMing TW"));
  EXPECT_EQ(FontFamiliesFor("新細明體"_b5).value(0), QStringLiteral("AR PL UMing TW"));
  EXPECT_EQ(FontFamiliesFor("標楷體"_b5).value(0), QStringLiteral("AR PL UKai TW"));
  EXPECT_EQ(FontFamiliesFor("courier new").value(0), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(FontFamiliesFor("Times New Roman").value(0), QStringLiteral("DejaVu Serif"));
  // Chinese text in a Western or unknown font still finds a CJK font.
  EXPECT_TRUE(FontFamiliesFor("NoSuchFont").contains(QStringLiteral("AR PL UMing TW")));
  EXPECT_TRUE(FontFamiliesFor("Arial").contains(QStringLiteral("AR PL UMing TW")));
}

TEST(QtTextMeasurerTest, MeasuresAtNinetySixDotsAnInch) {
  QtTextMeasurer measurer;
  const FontSpec mono{"Courier New", 12};
  // Narrow and wide letters measuring the same shows that a fixed-width font was really picked.
  EXPECT_NEAR(measurer.TextWidth(mono, "iiii"), measurer.TextWidth(mono, "MMMM"), 0.01);
  EXPECT_NEAR(measurer.TextWidth(mono, "MMMMMMMMMM"), 10 * 16 * 0.6, 2);  // DejaVu Sans Mono: 0.6 em
  const FontSpec ming{"細明體"_b5, 12};
  EXPECT_NEAR(measurer.TextWidth(ming, "國國"_b5), 32, 1);  // a full em of 16 dots each
  EXPECT_GT(measurer.Metrics(ming).LineHeight, 16);
  EXPECT_DOUBLE_EQ(measurer.TextWidth(ming, ""), 0);
}

TEST(QtTextMeasurerTest, RemembersEachFontsWidthsApart) {
  QtTextMeasurer measurer;
  const FontSpec small{"Courier New", 9}, large{"Courier New", 18}, ming{"細明體"_b5, 12};
  // The same text is measured in two sizes and then again in the first. A width remembered by text
  // alone would give the third call the 18-point result.
  const double first = measurer.TextWidth(small, "WIDTH 12");
  EXPECT_NEAR(measurer.TextWidth(large, "WIDTH 12"), 2 * first, 0.5);
  EXPECT_DOUBLE_EQ(measurer.TextWidth(small, "WIDTH 12"), first);
  // A shorter text must not take the width of the longer one it begins: seven of eight equal
  // characters give 7/8 of the width.
  EXPECT_NEAR(measurer.TextWidth(small, "WIDTH 1"), first * 7 / 8, 0.01);
  // Chinese text and text of plain ASCII measure alike in one line.
  EXPECT_NEAR(measurer.TextWidth(ming, "國國AB"_b5),
              measurer.TextWidth(ming, "國國"_b5) + measurer.TextWidth(ming, "AB"), 0.5);
}

TEST_F(ReportRenderTest, ChineseTextComesBackFromThePdfInCjkFonts) {
  static const std::string lines[] = {"報關文件管理報表"_b5, "進口菸品明細表 口岸"_b5,
                                      "製表日期：Courier"_b5};
  Report report;
  report.Title = "測試"_b5;
  report.Page.Orientation = PageOrientation::Landscape;
  ReportBand& band = report.AddBand(BandKind::Title, "TitleQRBand", 30);
  band.Add({.Name = "Ming", .Caption = lines[0], .Top = 0, .Font = {"細明體"_b5, 14}});
  band.Add({.Name = "Kai", .Caption = lines[1], .Top = 10, .Font = {"標楷體"_b5, 14}});
  // The Chinese part of this line has no glyphs in the Western font and has to come from a
  // fallback font.
  band.Add({.Name = "Mixed", .Caption = lines[2], .Top = 20, .Font = {"Courier New", 12}});
  QtTextMeasurer measurer;
  const ReportDocument document = PrepareReport(report, nullptr, measurer);
  const std::string file = Folder() + "中文.pdf"_b5;
  ASSERT_TRUE(SaveReportPdf(document, file));

  const QStringList pages = test::PdfPageTexts(Q(file));
  ASSERT_EQ(pages.size(), 1);
  for (const std::string& line : lines) {
    // The text read back is NFKC-normalised, which turns the full-width colon into a plain one
    // among other changes, so the expected text must go through the same form.
    const QString expected =
        QString::fromStdString(Big5ToUtf8(line)).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(pages[0].contains(expected)) << line << "\n" << pages[0].toStdString();
  }
  // Right text alone does not show which font drew it; the font list proves that both Chinese
  // typefaces reached the PDF.
  const QString fonts = test::PdfFonts(Q(file));
  EXPECT_TRUE(fonts.contains(QStringLiteral("UMing"))) << fonts.toStdString();
  EXPECT_TRUE(fonts.contains(QStringLiteral("UKai"))) << fonts.toStdString();

  // The page as a picture: landscape, with ink on it.
  const QImage image = RenderReportPage(document, 0, 48);
  EXPECT_GT(image.width(), image.height());
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, 50);
  EXPECT_TRUE(SaveReportPageImage(document, 0, Folder() + "page.png", 48));
  EXPECT_FALSE(SaveReportPdf(document, Folder() + "missing/x.pdf"));
}

// With the margins at zero, pixel units and an image drawn at the layout's own resolution, a
// component's position in the report is its pixel position in the image. The colours can then be
// probed at plain coordinates.
TEST_F(ReportRenderTest, PicturesShapesAndFramesDrawWhereTheyArePlaced) {
  QImage red(10, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  const std::string picture = Folder() + "紅.png"_b5;
  ASSERT_TRUE(red.save(Q(picture)));
  Report report;
  report.Units = ReportUnits::Pixels;
  report.Page.LeftMargin = report.Page.TopMargin = 0;
  ReportBand& band = report.AddBand(BandKind::Title, "T", 100);
  band.Frame.Bottom = true;
  band.Frame.PenWidth = 2;
  band.Add({.Name = "Pic",
            .Kind = ComponentKind::Picture,
            .PictureFile = picture,
            .Left = 10,
            .Top = 10,
            .Width = 40,
            .Height = 40});
  // Without Transparent = false the fill colour would not show.
  ReportComponent box{.Name = "Box",
                      .Kind = ComponentKind::Shape,
                      .Shape = ShapeKind::Rectangle,
                      .Left = 60,
                      .Top = 10,
                      .Width = 30,
                      .Height = 30,
                      .Transparent = false,
                      .BackColor = 0xFF0000,
                      .PenWidth = 2};
  band.Add(box);  // the platform's colour numbers are blue-green-red: this is blue
  FixedCellTextMeasurer measurer;
  const QImage page = RenderReportPage(PrepareReport(report, nullptr, measurer), 0, kDotsPerInch);
  // The 10 x 10 picture is stretched over 10 to 50 in both directions, so its middle at 30 must be
  // red.
  EXPECT_EQ(page.pixelColor(30, 30), QColor(Qt::red));
  // The box covers 60 to 90 across and 10 to 40 down: (75, 25) is its middle, and x = 60 below
  // lies on its left edge.
  EXPECT_EQ(page.pixelColor(75, 25), QColor(Qt::blue));
  EXPECT_EQ(page.pixelColor(60, 25), QColor(Qt::black));    // the pen of the rectangle
  EXPECT_EQ(page.pixelColor(150, 100), QColor(Qt::black));  // the band's bottom frame
  // A point inside the band but away from its items stays paper white, so the fill and the frame
  // do not spread.
  EXPECT_EQ(page.pixelColor(150, 50), QColor(Qt::white));
}

}  // namespace
}  // namespace vyr
