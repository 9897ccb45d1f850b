// Text measured with the installed fonts through QFontMetricsF, at 96 dots
// an inch: the measurer of the report engine and the page composer in the
// running program.
#pragma once

#include <QFontMetricsF>
#include <QImage>

#include <vector>

#include "platform/report/TextMeasurer.h"

namespace vyr {

class QtTextMeasurer : public TextMeasurer {
 public:
  QtTextMeasurer();
  double TextWidth(const FontSpec& font, std::string_view big5) override;
  FontMetrics Metrics(const FontSpec& font) override;

 private:
  const QFontMetricsF& MetricsOf(const FontSpec& font);

  // Fonts are measured at this many times their size, so that the widths
  // keep their fractions, and divided back.
  static constexpr double kScale = 16;
  QImage device_;
  std::vector<std::pair<FontSpec, QFontMetricsF>> fonts_;
  std::size_t last_ = 0;
};

}  // namespace vyr
