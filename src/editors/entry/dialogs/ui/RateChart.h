// The chart of a currency's rate periods against the NT dollar, drawn on an
// image for the exchange-rate window.
#pragma once

#include <QImage>

#include <string>
#include <vector>

#include "editors/entry/dialogs/RateTables.h"

namespace vyr {

// Buying rates blue, selling rates red, the value axis from the lowest to
// the highest rate in quarters, half-year marks along the bottom, on a
// white image of the given size; "沒有資料 !" without periods.
QImage DrawRateChart(const std::string& title, const std::string& currency,
                     const std::vector<RatePeriod>& periods, QSize size);

}  // namespace vyr
