// The hourglass over the whole program for as long as a long command runs.
#pragma once

#include <QApplication>

namespace vyr {

class HourglassScope {
 public:
  HourglassScope() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourglassScope() { QApplication::restoreOverrideCursor(); }
  HourglassScope(const HourglassScope&) = delete;
  HourglassScope& operator=(const HourglassScope&) = delete;
};

}  // namespace vyr
