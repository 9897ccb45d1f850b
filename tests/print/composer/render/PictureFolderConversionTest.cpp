/*
 * Converts a small picture folder from BMP to TIF and back and checks the files, the reported
 * lines and the pixels. SetUp builds the library on disk, and Run starts the walk with callbacks
 * that collect the folders entered and the line reported for each file. The return value counts
 * converted pictures, so a damaged file shows up in the lines but not in the count.
 */
#include "print/composer/PictureFolderConversion.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>

#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/composer/render/QtBmpPictures.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// A picture library: a black-and-white scan and a colour logo at the top,
// a damaged BMP, a text file, and a sub-folder with one more scan.
class PictureFolderConversionTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Paths are kept in Big5, and this folder name is not ASCII, so the walk also has to get the
    // conversion of names right. Q and ToFsPath translate them for Qt and for the standard
    // library.
    library = Folder() + "圖庫"_b5;
    std::filesystem::create_directories(ToFsPath(library + "/sub"));
    QImage scan(40, 20, QImage::Format_RGB32);
    scan.fill(Qt::white);
    // One black line in row 10 on white gives the later checks a known black and a known white
    // pixel. The files use both .bmp and .BMP, and the walk has to find both spellings.
    for (int x = 0; x < 40; ++x) scan.setPixel(x, 10, qRgb(0, 0, 0));
    ASSERT_TRUE(scan.save(Q(library + "/scan.bmp"), "BMP"));
    ASSERT_TRUE(scan.save(Q(library + "/sub/inner.BMP"), "BMP"));
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(qRgb(200, 30, 60));
    ASSERT_TRUE(logo.save(Q(library + "/logo.BMP"), "BMP"));
    // It starts with the BMP signature, so neither its name nor its first two bytes give it away.
    std::ofstream(ToFsPath(library + "/broken.BMP")) << "BM not a picture";
    std::ofstream(ToFsPath(library + "/notes.txt")) << "notes";
  }
  static QString Q(const std::string& big5) { return QString::fromStdString(Big5ToUtf8(big5)); }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(ToFsPath(library + "/" + name));
  }

  // Runs the walk and gives the folders entered and the file lines.
  int Run(const PictureFolderOptions& options) {
    // One test runs the walk twice, so the results of the earlier run are cleared first.
    folders.clear();
    lines.clear();
    PictureFolderEvents events;
    events.FolderEntered = [this](const std::string& folder) { folders.push_back(folder); };
    events.FileLine = [this](const std::string& line) { lines.push_back(line); };
    return ConvertPictureFolder(library, options, QtBmpPictureFiles(), events);
  }

  std::string library;
  std::vector<std::string> folders, lines;
};

TEST_F(PictureFolderConversionTest, BmpToTifAndBackKeepThePicturesAndNameWhatFailed) {
  PictureFolderOptions options;
  options.DeleteSources = true;
  // Four BMP files are found and three converted. Sub-folders are walked by default, as the option
  // is not set here.
  EXPECT_EQ(Run(options), 3);
  EXPECT_EQ(folders, (std::vector<std::string>{library, library + "/sub"}));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"檔案 "_b5 + library + "/broken.BMP 不是個正確的 BMP 檔 !"_b5,
                                      library + "/logo.BMP ==> logo.TIF", library + "/scan.bmp ==> scan.TIF",
                                      library + "/sub/inner.BMP ==> inner.TIF"}));
  // Only converted sources are deleted.
  EXPECT_TRUE(Exists("broken.BMP"));
  EXPECT_FALSE(Exists("scan.bmp") || Exists("logo.BMP") || Exists("sub/inner.BMP"));
  RgbPicture scan, logo;
  ASSERT_TRUE(ReadTiffPicture(library + "/scan.TIF", scan));
  ASSERT_TRUE(ReadTiffPicture(library + "/logo.TIF", logo));
  EXPECT_TRUE(scan.IsBilevel());
  // Pixels are stored row by row as 0xRRGGBB: index 10 * 40 + 5 is x 5 on the black line, index 5
  // is the same x in the white top row. The logo colour 200, 30, 60 is C8, 1E, 3C in hex.
  EXPECT_EQ(scan.Pixels[10 * 40 + 5], 0u);
  EXPECT_EQ(scan.Pixels[5], 0xFFFFFFu);
  EXPECT_EQ(logo.Pixels[0], 0xC81E3Cu);

  // Back, this folder only, keeping the sources; a damaged TIF is named.
  std::ofstream(ToFsPath(library + "/damaged.TIF")) << "II*\0garbage";
  // Starting from default options also clears DeleteSources, which is why both TIF files must
  // still exist after this run.
  options = {};
  options.ToTif = false;
  options.IncludeSubfolders = false;
  EXPECT_EQ(Run(options), 2);
  EXPECT_EQ(folders, std::vector<std::string>{library});
  EXPECT_EQ(lines.front(), "檔案 "_b5 + library + "/damaged.TIF 不是個正確的 TIF 檔 !"_b5);
  EXPECT_TRUE(Exists("scan.TIF") && Exists("logo.TIF"));
  EXPECT_FALSE(Exists("sub/inner.BMP"));
  const QImage back(Q(library + "/scan.BMP"));
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.size(), QSize(40, 20));
  // QImage gives the alpha value in the top byte, so the mask leaves just the colour to compare.
  EXPECT_EQ(back.pixel(5, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(QImage(Q(library + "/logo.BMP")).pixel(3, 3) & 0xFFFFFF, 0xC81E3Cu);
}

TEST_F(PictureFolderConversionTest, AFolderWithoutPicturesOfTheKindOnlySaysSo) {
  PictureFolderOptions options;
  options.ToTif = false;
  // The library holds BMP files only. Looking for TIF files finds none, and the damaged BMP is not
  // reported either.
  EXPECT_EQ(Run(options), 0);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(PictureConversionSummary(0), "轉換完成，沒有找到需要處理的檔案。"_b5);
  EXPECT_EQ(PictureConversionSummary(3), "轉換完成，共處理了 3 個檔案。"_b5);
}

}  // namespace
}  // namespace vyr
