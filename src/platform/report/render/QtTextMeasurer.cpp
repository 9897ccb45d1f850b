/*
 * Measures through Qt on a one-pixel image that stands in for a 96-dpi screen. TextWidth and
 * Metrics both go through FontOf, which builds a font's entry at its first use; widths are then
 * remembered per font and text.
 */
#include "platform/report/render/QtTextMeasurer.h"

#include <QString>

#include <cmath>

#include "platform/report/render/FontAliases.h"

namespace vyr {

QtTextMeasurer::QtTextMeasurer() : device_(1, 1, QImage::Format_RGB32) {
  // An image keeps its resolution in dots a metre: 96 / 0.0254 rounds to 3780.
  const int dotsPerMeter = static_cast<int>(std::lround(kDotsPerInch / 0.0254));
  device_.setDotsPerMeterX(dotsPerMeter);
  device_.setDotsPerMeterY(dotsPerMeter);
}

// Texts in one font tend to follow each other, so the last entry is tried before the search. The
// reference holds until another font is added, which may move the vector.
QtTextMeasurer::MeasuredFont& QtTextMeasurer::FontOf(const FontSpec& font) {
  if (last_ < fonts_.size() && fonts_[last_].Spec == font) return fonts_[last_];
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].Spec == font) {
      last_ = i;
      return fonts_[i];
    }
  }
  const QFont qfont = ReportQFont(font, kScale, device_.logicalDpiY());
  const QFontMetricsF metrics(qfont, &device_);
  fonts_.push_back({font,
                    metrics,
                    {metrics.ascent() / kScale, metrics.descent() / kScale, metrics.lineSpacing() / kScale},
                    {}});
  last_ = fonts_.size() - 1;
  return fonts_[last_];
}

double QtTextMeasurer::TextWidth(const FontSpec& font, std::string_view big5) {
  if (big5.empty()) return 0;
  MeasuredFont& measured = FontOf(font);
  if (const auto found = measured.Widths.find(big5); found != measured.Widths.end()) return found->second;
  const double width = measured.Metrics.horizontalAdvance(ReportQText(big5)) / kScale;
  if (measured.Widths.size() >= kMostWidths) measured.Widths.clear();
  measured.Widths.emplace(big5, width);
  return width;
}

FontMetrics QtTextMeasurer::Metrics(const FontSpec& font) { return FontOf(font).Lines; }

}  // namespace vyr
