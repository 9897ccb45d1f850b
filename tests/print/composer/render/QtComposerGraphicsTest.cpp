/*
 * Checks with the real Qt graphics that a form without a size of its own takes its paper size from
 * its background picture, and that installed fonts are told from unknown ones.
 */
#include "print/composer/render/QtComposerGraphics.h"

#include <gtest/gtest.h>

#include <QImage>

#include "common/Global.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/FormTemplates.h"

namespace vyr {
namespace {

using namespace literals;

class QtComposerGraphicsTest : public test::ComposerTest {};

TEST_F(QtComposerGraphicsTest, AScannedFormPictureSizesThePaperByItsResolution) {
  QImage scan(2480, 3508, QImage::Format_Mono);
  scan.fill(1);
  scan.setDotsPerMeterX(11811);  // 300 dots an inch
  scan.setDotsPerMeterY(11811);
  ASSERT_TRUE(scan.save(QString::fromStdString(Big5ToUtf8(Folder()) + "scan.bmp"), "BMP"));
  AddForm(1, "SCAN",
          {{"FormWidth", Variant(0.0)},
           {"FormHeight", Variant(0.0)},
           {"ImageFile", Variant(std::string("scan.bmp"))}});
  Global.UserImagePath = Folder();
  QtComposerGraphics qt;
  FormTemplates templates(qt);
  ASSERT_TRUE(templates.Resolve("SCAN", master, "CB20", work));
  ASSERT_TRUE(templates.ReadParameters("SCAN", 1, false));
  // Both sizes are 0 in the form record, so pixels divided by dots per metre decide: 2480 / 11811
  // is 0.20997 m, or 209.97 mm, and 3508 / 11811 gives 297.01 mm. The result is A4.
  EXPECT_NEAR(templates.Params.FormWidth, 209.97, 0.005);
  EXPECT_NEAR(templates.Params.FormHeight, 297.01, 0.005);
  EXPECT_TRUE(qt.FontInstalled("細明體"_b5));
  EXPECT_FALSE(qt.FontInstalled("No Such Font Family"));
}

}  // namespace
}  // namespace vyr
