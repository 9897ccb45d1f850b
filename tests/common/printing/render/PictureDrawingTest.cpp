/*
 * Checks that a picture is drawn at its physical size, worked out from its pixels and resolution,
 * by probing pixels on a white canvas just inside and outside the expected edges.
 */
#include "common/printing/render/PictureDrawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class PictureDrawingTest : public test::ProgramTest {};

TEST_F(PictureDrawingTest, PhysicalSizeAt300Dpi) {
  const PhysicalSize size = PhysicalPictureSize(600, 300, 300, 300);
  EXPECT_EQ(size.Width, 192);  // 600 x 25.4 / 300 x 3.78 = 192.024
  EXPECT_EQ(size.Height, 96);
}

TEST_F(PictureDrawingTest, DrawsThePictureStretchedToItsPhysicalSize) {
  QImage picture(600, 600, QImage::Format_RGB32);
  picture.fill(Qt::black);
  picture.setDotsPerMeterX(11811);  // 300 dpi; other resolutions are not trusted anyway
  const std::string file = Folder() + "logo.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(ToFsPath(file).string())));

  QImage canvas(400, 400, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    // The inner block ends the painter before the canvas is read.
    QPainter painter(&canvas);
    DrawImageAtPhysicalSize(painter, file, 10, 20);
    // A missing file and an empty name draw nothing, so the canvas stays white near the origin.
    DrawImageAtPhysicalSize(painter, Folder() + "missing.png", 0, 0);
    DrawImageAtPhysicalSize(painter, "", 0, 0);
  }
  EXPECT_EQ(canvas.pixelColor(10, 20), QColor(Qt::black));
  // 600 pixels at 300 dpi give a 192 pixel square, covering offsets 0 to 191 from the drawing
  // position.
  EXPECT_EQ(canvas.pixelColor(10 + 191, 20 + 191), QColor(Qt::black));
  EXPECT_EQ(canvas.pixelColor(10 + 193, 20 + 193), QColor(Qt::white));
  EXPECT_EQ(canvas.pixelColor(9, 19), QColor(Qt::white));
}

}  // namespace
}  // namespace vyr
