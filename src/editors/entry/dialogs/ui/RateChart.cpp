/*
 * Draws a currency's buying and selling rates as two lines on a new image. One pass finds the
 * highest and lowest rate, from which the margins and the vertical scale follow; the value labels,
 * date marks and curves are then placed by that scale. Without periods, or for TWD, it returns
 * early with the frame and title drawn.
 */
#include "editors/entry/dialogs/ui/RateChart.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "common/text/NumberTexts.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

QImage DrawRateChart(const std::string& title, const std::string& currency,
                     const std::vector<RatePeriod>& periods, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::yellow);
  painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
  double high = 0;
  // Starts above the rates expected, so the first period replaces it; likewise high starts at 0.
  double low = 99999;
  for (const RatePeriod& period : periods) {
    high = std::max({high, period.BuyingRate, period.SellingRate});
    low = std::min({low, period.BuyingRate, period.SellingRate});
  }
  const int titleBand = 30;
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 0, size.width(), titleBand), Qt::AlignCenter,
                   QtFromBig5(title + " (藍線買入/紅線賣出)"_b5));
  QFont small("Arial", 8, QFont::Bold);
  painter.setFont(small);
  const QFontMetrics metrics(small);
  const std::size_t digits = std::max(GeneralFloatText(high).size(), GeneralFloatText(low).size());
  const int left = metrics.horizontalAdvance(QString(static_cast<int>(digits), '0')) + 4;
  // The date marks are drawn upright, so the width of their text sets the height of the bottom
  // band.
  const int bottomBand = metrics.horizontalAdvance("2008/01") + 4;
  const int plotBottom = size.height() - bottomBand;
  if (periods.empty()) {
    painter.drawText(QRect(0, titleBand, size.width(), plotBottom - titleBand), Qt::AlignCenter,
                     QtFromBig5("沒有資料 !"_b5));
    return image;
  }
  if (currency == "TWD") return image;
  // Equal rates would make the span 0 and yOf divide by it.
  const double span = high > low ? high - low : 1;
  // Image y grows downwards: the lowest rate lands on plotBottom and the highest on titleBand.
  const auto yOf = [&](double value) { return plotBottom - (value - low) / span * (plotBottom - titleBand); };
  for (int quarter = 0; quarter <= 4; ++quarter) {
    // Rates from 28 to 32 are labelled 32, 31, 30, 29 and 28 from the top.
    const double value = high - span * quarter / 4;
    const int y = static_cast<int>(yOf(value));
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, y - 6, left - 2, 12), Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromStdString(GeneralFloatText(RoundHalfAway(value * 10000) / 10000.0)));
    if (quarter > 0 && quarter < 4) {
      painter.setPen(Qt::lightGray);
      painter.drawLine(left, y, size.width() - 10, y);
    }
  }
  // Periods are spaced evenly by position, not by date: 350 pixels and 5 periods give steps of
  // 87.5. A single period would divide by 0, so it gets step 0 and sits at the left edge.
  const double step = periods.size() > 1 ? double(size.width() - left - 10) / double(periods.size() - 1) : 0;
  QPolygonF buying, selling;
  for (std::size_t i = 0; i < periods.size(); ++i) {
    const double x = left + step * double(i);
    buying << QPointF(x, yOf(periods[i].BuyingRate));
    selling << QPointF(x, yOf(periods[i].SellingRate));
    const DateParts parts = DecodeDate(periods[i].SDate);
    // Only a period starting exactly on 1 January or 1 July gets a mark.
    if (parts.Day == 1 && (parts.Month == 1 || parts.Month == 7)) {
      painter.setPen(Qt::lightGray);
      painter.drawLine(QPointF(x, titleBand), QPointF(x, plotBottom));
      painter.setPen(Qt::black);
      // The shift and rotation apply to this text alone; without the restore, later marks and both
      // curves would be drawn turned.
      painter.save();
      painter.translate(x + 4, size.height() - 2);
      painter.rotate(270);
      painter.drawText(0, 0, QString::asprintf("%04d/%02d", parts.Year, parts.Month));
      painter.restore();
    }
  }
  painter.setPen(QPen(Qt::blue, 1));
  painter.drawPolyline(buying);
  painter.setPen(QPen(Qt::red, 1));
  painter.drawPolyline(selling);
  return image;
}

}  // namespace vyr
