// The program's pictures are read by the format their file names give, and
// by their content where the name does not tell it.
#include "shell/about/ui/ProductPictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include <filesystem>

#include "support/TestServices.h"

namespace vyr {
namespace {

class ProductPicturesTest : public test::ProgramTest {
 protected:
  std::string Picture(const char* name, const char* format, Qt::GlobalColor colour) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    const std::filesystem::path file = FolderPath() / name;
    EXPECT_TRUE(picture.save(QString::fromStdString(file.string()), format));
    return file.string();
  }
};

TEST_F(ProductPicturesTest, APictureIsReadByItsNameOrElseByItsContent) {
  const struct {
    const char* Name;
    const char* Format;
    Qt::GlobalColor Colour;
  } cases[] = {
      {"LOGO.BMP", "BMP", Qt::red},      // the program's logos
      {"logo.png", "PNG", Qt::green},    // a lower-case suffix of another format
      {"PNGLOGO.BMP", "PNG", Qt::blue},  // a logo saved as PNG under a .BMP name
      {"NOSUFFIX", "BMP", Qt::yellow},
  };
  for (const auto& picture : cases) {
    QLabel label;
    ASSERT_TRUE(LoadPictureInto(&label, Picture(picture.Name, picture.Format, picture.Colour)))
        << picture.Name;
    const QImage shown = label.pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(40, 30)) << picture.Name;
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(picture.Colour)) << picture.Name;
  }
}

TEST_F(ProductPicturesTest, AMissingOrBrokenPictureLeavesTheLabelEmpty) {
  QLabel label;
  ASSERT_TRUE(LoadPictureInto(&label, Picture("LOGO.BMP", "BMP", Qt::red)));
  EXPECT_FALSE(LoadPictureInto(&label, Folder() + "MISSING.BMP"));
  EXPECT_TRUE(label.pixmap().isNull());
  const std::filesystem::path broken = FolderPath() / "BROKEN.BMP";
  std::filesystem::copy_file(FolderPath() / "LOGO.BMP", broken);
  std::filesystem::resize_file(broken, 10);
  EXPECT_FALSE(LoadPictureInto(&label, broken.string()));
  EXPECT_TRUE(label.pixmap().isNull());
  EXPECT_FALSE(LoadPictureInto(&label, ""));
}

}  // namespace
}  // namespace vyr
