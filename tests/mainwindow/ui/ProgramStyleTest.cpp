// The program's style draws the toolkit's own overflow arrows.
#include "mainwindow/ui/ProgramStyle.h"

#include <gtest/gtest.h>

#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

namespace vyr {
namespace {

// Compares the icons TProgramStyle returns for the two toolbar extension arrows with those of a
// separately created Fusion style, pixel by pixel and in both layout directions. One other
// standard icon is compared by its sizes only.
TEST(ProgramStyleTest, TheOverflowArrowsAreTheFusionStylesOwn) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
  ASSERT_NE(fusion, nullptr);
  TProgramStyle program;
  ASSERT_EQ(program.baseStyle()->name().toLower(), QStringLiteral("fusion"));
  QStyleOption leftToRight;
  leftToRight.direction = Qt::LeftToRight;
  QStyleOption rightToLeft;
  rightToLeft.direction = Qt::RightToLeft;
  for (const QStyle::StandardPixmap arrow :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    for (const QStyleOption* option : {&leftToRight, &rightToLeft}) {
      const QIcon ours = program.standardIcon(arrow, option);
      const QIcon theirs = fusion->standardIcon(arrow, option);
      // Two null icons would have equal, empty size lists and leave the pixel loop with nothing to
      // compare, so a missing icon has to fail here.
      ASSERT_FALSE(ours.isNull());
      // The loop below takes its sizes from the Fusion icon alone, so an extra size in ours would
      // go unnoticed without this.
      ASSERT_EQ(ours.availableSizes(), theirs.availableSizes());
      for (const QSize size : theirs.availableSizes())
        EXPECT_EQ(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage()) << arrow << " " << size.width();
    }
  }
  // Other pictures are the base style's.
  EXPECT_EQ(program.standardIcon(QStyle::SP_MessageBoxWarning).availableSizes(),
            fusion->standardIcon(QStyle::SP_MessageBoxWarning).availableSizes());
}

}  // namespace
}  // namespace vyr
