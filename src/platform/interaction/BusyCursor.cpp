#include "platform/interaction/BusyCursor.h"

#include <utility>

namespace vyr {

namespace {

using BusyShow = std::function<void(bool)>;

BusyShow& InstalledBusyShow() {
  static BusyShow show;
  return show;
}

}  // namespace

void InstallBusyCursorShow(std::function<void(bool busy)> show) { InstalledBusyShow() = std::move(show); }

// The show in use when the cursor went busy takes it back, whatever is
// installed meanwhile.
BusyCursor::BusyCursor() : show_(InstalledBusyShow()) {
  if (show_) show_(true);
}

BusyCursor::~BusyCursor() {
  if (show_) show_(false);
}

}  // namespace vyr
