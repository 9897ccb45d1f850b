#include "editors/entry/dialogs/ui/RateChart.h"

#include <gtest/gtest.h>

#include "platform/system/DateTime.h"

namespace vyr {
namespace {

bool HasColour(const QImage& image, QColor colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

// Buying rates in blue and selling rates in red across the periods; none
// of them for the program's own currency or without periods.
TEST(RateChartTest, BuyingAndSellingRatesAreDrawnAsTwoLines) {
  std::vector<RatePeriod> periods;
  for (int month = 1; month <= 12; ++month)
    periods.push_back({"USD", "", EncodeDate(2023, month, 1), EncodeDate(2023, month, 10), 30 + month * 0.1,
                       30.2 + month * 0.1});
  const QImage chart = DrawRateChart("USD", "USD", periods, QSize(400, 240));
  EXPECT_EQ(chart.size(), QSize(400, 240));
  EXPECT_TRUE(HasColour(chart, Qt::blue));
  EXPECT_TRUE(HasColour(chart, Qt::red));
  for (const QImage& empty : {DrawRateChart("TWD", "TWD", periods, QSize(400, 240)),
                              DrawRateChart("USD", "USD", {}, QSize(400, 240))}) {
    EXPECT_FALSE(HasColour(empty, Qt::blue));
    EXPECT_FALSE(HasColour(empty, Qt::red));
  }
}

}  // namespace
}  // namespace vyr
