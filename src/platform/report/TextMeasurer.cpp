#include "platform/report/TextMeasurer.h"

namespace vyr {

double FixedCellTextMeasurer::TextWidth(const FontSpec& font, std::string_view big5) {
  return static_cast<double>(big5.size()) * font.Size * kDotsPerPoint / 2.0;
}

FontMetrics FixedCellTextMeasurer::Metrics(const FontSpec& font) {
  const double pixels = font.Size * kDotsPerPoint;
  return {pixels, pixels / 4.0, pixels * 1.25};
}

}  // namespace vyr
