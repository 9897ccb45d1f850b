// The hourglass over a piece of work that shows no progress, for as long as
// the scope lasts. The desktop program installs the hook that sets the
// pointer; without one nothing is shown.
#pragma once

#include <functional>

namespace vyr {

// Called with true when busy work starts and false when it ends; the calls nest.
using BusyCursorHook = std::function<void(bool busy)>;
// Installs the hook; an empty one shows nothing.
void InstallBusyCursorHook(BusyCursorHook hook);

struct BusyCursorScope {
  BusyCursorScope();
  BusyCursorScope(const BusyCursorScope&) = delete;
  BusyCursorScope& operator=(const BusyCursorScope&) = delete;
  ~BusyCursorScope();
};

}  // namespace vyr
