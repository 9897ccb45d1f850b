// The certificate as the user gets it: a PDF of one A4 landscape page whose
// texts stand where the form has its boxes, whose payment barcodes a
// scanner reads, and whose pictures print on the full form only.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>
#include <map>

#include "common/Global.h"
#include "edi/singlewindow/dutycert/DutyPaymentFixture.h"
#include "edi/singlewindow/dutycert/DutyPaymentPage.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/system/FileSystem.h"
#include "shell/settings/SettingsAccess.h"

namespace vyr {
namespace {

using namespace literals;
using test::kPaymentAppNo;
using test::kPaymentTime;

QString ToolOutput(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

struct WordBox {
  double Left = 0, Top = 0, Right = 0;
};

// The words of the page with their boxes in dots (96 an inch); a word found
// more than once keeps every place.
std::multimap<std::string, WordBox> PdfWords(const std::string& pdf) {
  std::multimap<std::string, WordBox> words;
  const QString html = ToolOutput("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  constexpr double kDotsPerPoint = 96.0 / 72.0;
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto match = it.next();
    words.emplace(match.captured(4).toStdString(), WordBox{match.captured(1).toDouble() * kDotsPerPoint,
                                                           match.captured(2).toDouble() * kDotsPerPoint,
                                                           match.captured(3).toDouble() * kDotsPerPoint});
  }
  return words;
}

class DutyPaymentPdfTest : public test::DutyPaymentTest {
 protected:
  DutyPaymentData Load() {
    DutyPaymentData data;
    EXPECT_EQ(LoadDutyPaymentData({kPaymentAppNo, kPaymentTime, "", ""}, data), DutyPaymentLoad::Ready);
    return data;
  }
};

TEST_F(DutyPaymentPdfTest, OnePageTextsInPlaceAndBarcodesRead) {
  if (std::system("command -v zbarimg >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
  const DutyPaymentData data = Load();
  QtTextMeasurer measurer;
  const ReportDocument document = PrepareDutyPaymentDocument(data, false, 0, 0, measurer);
  const std::string pdf = Folder() + "certificate.pdf";
  ASSERT_TRUE(SaveReportPdf(document, pdf));

  const QString info = ToolOutput("pdfinfo", {QString::fromStdString(pdf)});
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Pages:\s+1\n)"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Page size:\s+84[12](\.\d+)? x 595(\.\d+)? pts)")))
      << info.toStdString();

  const auto words = PdfWords(pdf);
  const auto expectAt = [&words](const std::string& text, double left, double top) {
    SCOPED_TRACE(text);
    const auto [from, to] = words.equal_range(text);
    bool found = false;
    for (auto it = from; it != to; ++it)
      found = found || (std::abs(it->second.Left - left) <= 1 && std::abs(it->second.Top - top) <= 1);
    std::string places;
    for (const auto& [word, box] : words)
      if (word.find(text.substr(0, 3)) != std::string::npos)
        places += " " + word + "@" + std::to_string(box.Left) + "," + std::to_string(box.Top);
    EXPECT_TRUE(found) << "not at " << left << "," << top << ":" << places;
  };
  // Copies 1 to 4 of the payer's number, the notice number, the due date.
  expectAt("12345678", 431, 69);
  expectAt("12345678", 432, 442);
  expectAt("12345678", 974, 69);
  expectAt("12345678", 974, 442);
  expectAt("ABC1234567", 313, 98);
  expectAt("ABC1234567", 868, 473);
  expectAt("113/03/05", 323, 122);
  expectAt("113/03/05", 859, 95);
  expectAt("A12", 1047, 440);
  // Two bill lines: the second document under the bill.
  expectAt("MAWB0001", 110, 122);
  expectAt("CDOC0002", 110, 142);
  expectAt("CDOC0002", 654, 516);
  // The amounts end at the right edge of their boxes.
  const auto total = words.equal_range("$1,234");
  ASSERT_NE(total.first, total.second);
  bool totalInPlace = false;
  for (auto it = total.first; it != total.second; ++it)
    totalInPlace =
        totalInPlace || (std::abs(it->second.Right - 230) <= 1.5 && std::abs(it->second.Top - 311) <= 1);
  EXPECT_TRUE(totalInPlace);
  // The barcode captions, centred under the bars.
  ASSERT_EQ(words.count("611R70000001234"), 1u);
  const WordBox caption = words.find("611R70000001234")->second;
  EXPECT_NEAR((caption.Left + caption.Right) / 2, 840, 1.5);

  const std::string png = Folder() + "certificate";
  ASSERT_EQ(ToolOutput("pdftoppm", {"-r", "600", "-gray", "-png", "-singlefile", QString::fromStdString(pdf),
                                    QString::fromStdString(png)}),
            "");
  const QString scanned = ToolOutput("zbarimg", {"--quiet", "--raw", QString::fromStdString(png + ".png")});
  QStringList codes = scanned.split('\n', Qt::SkipEmptyParts);
  codes.removeDuplicates();
  codes.sort();
  EXPECT_EQ(codes, (QStringList{"1303056AW", "611R70000001234", "K1ABC1234567"})) << scanned.toStdString();
}

// The full form carries the background under everything and the stamp in
// three copies; the pre-printed paper gets neither and moves by the offsets.
// Three bill lines go in the smaller size.
TEST_F(DutyPaymentPdfTest, PicturesOffsetsAndBillBlock) {
  SetNotice("ReferenceOID", "ROID0003");
  const DutyPaymentData data = Load();
  QImage stamp(20, 20, QImage::Format_RGB32);
  stamp.fill(Qt::red);
  ASSERT_TRUE(stamp.save(QString::fromStdString(Folder() + "STAMPAA.BMP"), "BMP"));
  ASSERT_TRUE(stamp.save(QString::fromStdString(Folder() + "N5110Form.BMP"), "BMP"));
  Global.UserImagePath = Folder();
  SetSettingSwitchOf("N5110Ink16C", true);  // no 16-colour stamp: the plain one

  FixedCellTextMeasurer measurer;
  const auto pictures = [](const ReportDocument& document) {
    std::vector<std::pair<double, double>> places;
    for (const PageItem& item : document.Pages.at(0).Items)
      if (item.Kind == PageItemKind::Picture) places.emplace_back(item.X, item.Y);
    return places;
  };
  const auto textAt = [](const ReportDocument& document, const std::string& text) {
    for (const PageItem& item : document.Pages.at(0).Items)
      if (item.Kind == PageItemKind::Text && item.Text == text) return std::pair{item.X, item.Y};
    return std::pair{-1.0, -1.0};
  };
  const ReportDocument full = PrepareDutyPaymentDocument(data, true, 0, 0, measurer);
  ASSERT_EQ(full.Pages.size(), 1u);
  EXPECT_EQ(full.Pages[0].Items.front().Kind, PageItemKind::Picture);
  EXPECT_EQ(pictures(full),
            (std::vector<std::pair<double, double>>{{1, 1}, {245, 192}, {244, 573}, {948, 162}}));
  EXPECT_EQ(textAt(full, "ROID0003"), (std::pair{110.0, 131.0}));
  EXPECT_EQ(textAt(full, "CDOC0002"), (std::pair{110.0, 145.0}));

  const ReportDocument paper = PrepareDutyPaymentDocument(data, false, 10, -2, measurer);
  EXPECT_TRUE(pictures(paper).empty());
  const auto [x, y] = textAt(paper, "ROID0003");
  EXPECT_NEAR(x, 110 + 10 * kDotsPerMm, 1e-9);
  EXPECT_NEAR(y, 131 - 2 * kDotsPerMm, 1e-9);
  std::size_t bars = 0;
  for (const PageItem& item : paper.Pages[0].Items) bars += item.Kind == PageItemKind::Rectangle;
  EXPECT_GT(bars, 4u * 10);
}

}  // namespace
}  // namespace vyr
