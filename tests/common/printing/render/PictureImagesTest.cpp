/*
 * Checks the loading, resolution handling and resampling of form pictures. The fixture saves
 * half-black pictures of known size into the test folder, which also serves as the user image
 * path, and the tests then load them by bare name or full path and compare size, depth and
 * resolution. The recorded message texts show which calls report a missing picture and which stay
 * silent.
 */
#include "common/printing/render/PictureImages.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "common/Global.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class PictureImagesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    test::ProgramTest::SetUp();
    // Lets bare names such as "scan" resolve to the files that Save writes.
    Global.UserImagePath = Folder();
  }
  QString Path(const std::string& name) const {
    return QString::fromStdString(ToFsPath(Folder() + name).string());
  }
  // A picture with a black left half, saved under the name.
  QImage Save(const std::string& name, const char* format, int width, int height, int dpi,
              QImage::Format pixels = QImage::Format_RGB32) {
    // Drawn in 32 bits first, because Qt cannot set pixel colours in a paletted or one-bit image;
    // the conversion to the wanted format follows.
    QImage drawn(width, height, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width / 2; ++x) drawn.setPixelColor(x, y, Qt::black);
    }
    QImage picture = drawn.convertToFormat(pixels);
    // A dpi of 0 leaves the resolution unset by this helper.
    if (dpi > 0) SetBitmapDPI(picture, dpi);
    EXPECT_TRUE(picture.save(Path(name), format));
    return picture;
  }
  static std::uint32_t Field(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Reads four bytes, lowest first, by starting from the highest: 23 2E 00 00 gives 0x2E23 =
    // 11811. The cast keeps bytes above 0x7F from turning negative.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
  }
};

TEST_F(PictureImagesTest, ResolutionGoesIntoBothBitmapHeaderFields) {
  QImage picture(8, 8, QImage::Format_RGB32);
  ASSERT_TRUE(SetBitmapDPI(picture, 300));
  EXPECT_EQ(GetBitmapDPI(picture), 300);
  ASSERT_TRUE(picture.save(Path("dpi.bmp"), "BMP"));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(Folder() + "dpi.bmp", bytes));
  // Offsets 38 and 42 of a BMP file hold the horizontal and vertical pixels per metre; 300 dpi /
  // 0.0254 rounds to 11811.
  EXPECT_EQ(Field(bytes, 38), 11811u);
  EXPECT_EQ(Field(bytes, 42), 11811u);

  // A refused resolution leaves the earlier one in place, and a null picture reports 0.
  EXPECT_FALSE(SetBitmapDPI(picture, 0));
  EXPECT_EQ(GetBitmapDPI(picture), 300);
  QImage none;
  EXPECT_FALSE(SetBitmapDPI(none, 300));
  EXPECT_EQ(GetBitmapDPI(none), 0);

  int horizontal = 0, vertical = 0, bits = 0;
  EXPECT_FALSE(GetDIBResolution(picture, horizontal, vertical, bits));  // not the oldest systems
  Global.WindowsVersionCode = 1;
  ASSERT_TRUE(GetDIBResolution(picture, horizontal, vertical, bits));
  EXPECT_EQ(horizontal, 300);
  EXPECT_EQ(bits, 32);
}

TEST_F(PictureImagesTest, LoadsTheTwinAndOnlyKnownKinds) {
  Save("scan.TIF", "TIFF", 20, 10, 0);
  Save("photo.JPG", "JPEG", 16, 16, 0);
  Save("chart.PNG", "PNG", 4, 4, 0);
  QImage picture;
  // Only scan.TIF exists: a request for the BMP falls back to the TIFF of the same name.
  ASSERT_TRUE(LoadPictureAltExt(picture, Folder() + "scan.BMP"));
  EXPECT_EQ(picture.size(), QSize(20, 10));
  ASSERT_TRUE(LoadPictureAltExt(picture, Folder() + "photo.JPG"));
  EXPECT_EQ(picture.width(), 16);
  // The file is there and readable, but PNG is not a kind this loader accepts.
  EXPECT_FALSE(LoadPictureAltExt(picture, Folder() + "chart.PNG"));
  EXPECT_FALSE(LoadPictureAltExt(picture, Folder() + "photo.BMP"));  // a JPEG is no twin
  EXPECT_EQ(picture.width(), 16);                                    // a failed load leaves the picture

  ASSERT_TRUE(LoadImageFile(picture, "scan", true));
  EXPECT_EQ(picture.size(), QSize(20, 10));
  EXPECT_FALSE(LoadImageFile(picture, "absent", true));
  // Only the absent picture left a message; the successful load added none.
  EXPECT_EQ(ui->Texts().size(), 1u);
}

TEST_F(PictureImagesTest, ReportBackgroundLoadsBitmapElseTiff) {
  QImage background(1, 1, QImage::Format_RGB32);
  LoadReportImage("Decl", background);
  // With neither file present the background keeps its old picture, and no message appears.
  EXPECT_EQ(background.size(), QSize(1, 1));
  Save("Decl.TIF", "TIFF", 30, 40, 0);
  LoadReportImage("Decl", background);
  EXPECT_EQ(background.size(), QSize(30, 40));
  Save("Decl.BMP", "BMP", 50, 60, 300);
  LoadReportImage("Decl", background);
  // Both files exist now, and the size shows that the bitmap wins over the TIFF.
  EXPECT_EQ(background.size(), QSize(50, 60));
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(PictureImagesTest, ResampledToTheResolution) {
  // A 300 dpi bitmap at 150 dpi is half as large, in the same pixel format.
  Save("form.BMP", "BMP", 600, 300, 300, QImage::Format_Mono);
  // The new size is the old one times 150 / 300, so 600 x 300 becomes 300 x 150.
  ResampleImageToDPI("form", Folder() + "PrevTempBitmap.BMP", 150);
  QImage resampled;
  ASSERT_TRUE(resampled.load(Path("PrevTempBitmap.BMP"), "BMP"));
  EXPECT_EQ(resampled.size(), QSize(300, 150));
  EXPECT_EQ(resampled.depth(), 1);
  EXPECT_EQ(GetBitmapDPI(resampled), 150);
  // The black half now ends at x = 149, so these two probes lie well inside either half.
  EXPECT_EQ(resampled.pixelColor(10, 10), QColor(Qt::black));
  EXPECT_EQ(resampled.pixelColor(290, 140), QColor(Qt::white));

  // A 200 dpi bitmap, and a TIFF, which declares no resolution here: 300 dpi.
  Save("fax.BMP", "BMP", 400, 200, 200);
  ResampleImageToDPI(Folder() + "fax.BMP", Folder() + "fax150.BMP", 150);
  ASSERT_TRUE(resampled.load(Path("fax150.BMP"), "BMP"));
  // At 200 dpi, 400 x 150 / 200 = 300; an assumed 300 dpi would have given 200.
  EXPECT_EQ(resampled.size(), QSize(300, 150));
  Save("scan.TIF", "TIFF", 200, 100, 0);
  // The TIFF twin is found here too, and taken as 300 dpi its 200 pixels become 100.
  ResampleImageToDPI("scan.BMP", Folder() + "scan150.BMP", 150);
  ASSERT_TRUE(resampled.load(Path("scan150.BMP"), "BMP"));
  EXPECT_EQ(resampled.size(), QSize(100, 50));

  // Without a source no target file is written.
  ResampleImageToDPI("absent", Folder() + "absent150.BMP", 150);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "absent150.BMP")));
  EXPECT_TRUE(ui->Texts().empty());  // resampling never reports a missing picture
}

}  // namespace
}  // namespace vyr
