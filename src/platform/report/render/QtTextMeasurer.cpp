#include "platform/report/render/QtTextMeasurer.h"

#include <QString>

#include <cmath>

#include "platform/report/render/FontAliases.h"
#include "platform/text/TextCodec.h"

namespace vyr {

QtTextMeasurer::QtTextMeasurer() : device_(1, 1, QImage::Format_RGB32) {
  const int dotsPerMeter = static_cast<int>(std::lround(kDotsPerInch / 0.0254));
  device_.setDotsPerMeterX(dotsPerMeter);
  device_.setDotsPerMeterY(dotsPerMeter);
}

const QFontMetricsF& QtTextMeasurer::MetricsOf(const FontSpec& font) {
  if (last_ < fonts_.size() && fonts_[last_].first == font) return fonts_[last_].second;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].first == font) {
      last_ = i;
      return fonts_[i].second;
    }
  }
  const QFont qfont = ReportQFont(font, kScale, device_.logicalDpiY());
  fonts_.emplace_back(font, QFontMetricsF(qfont, &device_));
  last_ = fonts_.size() - 1;
  return fonts_[last_].second;
}

double QtTextMeasurer::TextWidth(const FontSpec& font, std::string_view big5) {
  if (big5.empty()) return 0;
  const std::u16string utf16 = Big5ToUtf16(big5);
  const QString text = QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
  return MetricsOf(font).horizontalAdvance(text) / kScale;
}

FontMetrics QtTextMeasurer::Metrics(const FontSpec& font) {
  const QFontMetricsF& metrics = MetricsOf(font);
  return {metrics.ascent() / kScale, metrics.descent() / kScale, metrics.lineSpacing() / kScale};
}

}  // namespace vyr
