#include "common/printing/render/BarcodeBitmaps.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <filesystem>

#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class BarcodeBitmapsTest : public test::ProgramTest {
 protected:
  // What a barcode reader reads from the picture placed as the page composer
  // places it: stretched to its placement size on white paper.
  std::string Decode(const QImage& picture, const BarcodePlacement& placement) {
    const QImage placed =
        picture.scaled(placement.Width, placement.Height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage page(placed.width() + 80, placed.height() + 80, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(40, 40, placed);
    const std::filesystem::path file = FolderPath() / "scan.png";
    EXPECT_TRUE(page.save(QString::fromStdString(file.string())));
    const std::string command = "zbarimg --quiet --raw -Sbinary '" + file.string() + "' 2>/dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
      ::pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
  }

  void SetUp() override {
    test::ProgramTest::SetUp();
    if (std::system("command -v zbarimg >/dev/null 2>&1") != 0) GTEST_SKIP() << "zbarimg is not installed";
  }
};

TEST_F(BarcodeBitmapsTest, LinearBarcodesReadBackAtTheirPlacementSize) {
  const struct {
    const char* kind;
    const char* text;
    bool checksum;
    const char* read;
  } cases[] = {
      {"CODE128B", "AA12345678", false, "AA12345678"},
      {"CODE128C", "20261213", false, "20261213"},
      {"UNKNOWNKIND", "CODE-39", false, "CODE-39"},  // Code 39
      {"CODEEAN13", "471234567890", false, "4712345678900"},
      {"CODE_2_5_INTERLEAVED", "1234567", true, "12345670"},
      {"CODE93", "VYR-93", false, "VYR-93"},
  };
  for (const auto& c : cases) {
    const BarcodeKind kind = ParseBarcodeKind(c.kind);
    const BarcodePlacement placement = BarcodePlacementSize(false, 40, 160, true);
    const QImage picture = RenderBarcodeImage(c.text, kind, c.checksum, true, placement);
    ASSERT_FALSE(picture.isNull()) << c.kind;
    EXPECT_EQ(picture.height(), placement.Height) << c.kind;
    EXPECT_EQ(picture.pixelColor(0, 1), QColor(Qt::white)) << c.kind;  // a blank column before the bars
    EXPECT_EQ(Decode(picture, placement), c.read) << c.kind;
  }
}

TEST_F(BarcodeBitmapsTest, QrCodesReadBackWithTheirWholeText) {
  const std::string text = "VYR AA12345678\r\n2026/12/13";
  for (const char* kind : {"QRCODE", "QRCODE,Numeric", "QRCODE,UTF-8 with BOM"}) {
    const BarcodePlacement placement = BarcodePlacementSize(true, 0, 0, false);
    const QImage picture = RenderBarcodeImage(text, ParseBarcodeKind(kind), false, false, placement);
    ASSERT_FALSE(picture.isNull()) << kind;
    // One pixel a module with a quiet zone of four modules: version 2 is 25 modules.
    EXPECT_EQ(picture.width(), 25 + 8) << kind;
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(Qt::white)) << kind;
    EXPECT_EQ(picture.pixelColor(4, 4), QColor(Qt::black)) << kind;
    const std::string read = Decode(picture, placement);
    EXPECT_EQ(read, (kind == std::string("QRCODE,UTF-8 with BOM") ? "\xEF\xBB\xBF" : "") + text) << kind;
  }
  // A Big5 text goes into the code as UTF-8, or as Latin-1 with "?" for what
  // Latin-1 lacks.
  const std::string chinese = "報單 AA12"_b5;
  const BarcodePlacement placement = BarcodePlacementSize(true, 0, 0, false);
  EXPECT_EQ(
      Decode(RenderBarcodeImage(chinese, ParseBarcodeKind("QRCODE"), false, false, placement), placement),
      "報單 AA12");
  EXPECT_EQ(
      Decode(RenderBarcodeImage(chinese, ParseBarcodeKind("QRCODE,ISO-8859-1"), false, false, placement),
             placement),
      "?? AA12");
}

TEST_F(BarcodeBitmapsTest, MakeBarcodeBitmapWritesTheFileAndGivesThePlacementSize) {
  const std::string file = Folder() + "code.bmp";
  int height = 0;
  int width = 0;
  ASSERT_TRUE(MakeBarcodeBitmap("AA123", "CODE128B", file, false, height, width, 0, 0, true));
  EXPECT_EQ(height, 47 + 24);
  EXPECT_EQ(width, 250);
  QImage saved;
  ASSERT_TRUE(saved.load(QString::fromStdString(ToFsPath(file).string()), "BMP"));
  EXPECT_EQ(saved.height(), height);
  EXPECT_LT(saved.width(), width);  // as wide as the bars and two blank columns; the composer stretches it

  ASSERT_TRUE(MakeBarcodeBitmap("AA123", "QRCODE", file, false, height, width, 10, 20, false));
  EXPECT_EQ(height, 63);  // 20 x 300 / 96 = 62.5
  EXPECT_EQ(width, 63);

  // Nothing to draw, or a text the symbology refuses: false, even with an
  // older picture of the same name in place.
  EXPECT_FALSE(MakeBarcodeBitmap("", "CODE128B", file, false, height, width, 0, 0, false));
  EXPECT_FALSE(MakeBarcodeBitmap("12AB", "CODEEAN13", file, false, height, width, 0, 0, false));
}

}  // namespace
}  // namespace vyr
