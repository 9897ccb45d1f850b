// The busy cursor of a long run. The screen's side installs how it is
// shown; without a screen it shows nothing.
#pragma once

#include <functional>

namespace vyr {

// Shows (true) or takes back (false) the busy cursor; the calls pair up and
// may nest.
void InstallBusyCursorShow(std::function<void(bool busy)> show);

// The busy cursor while it lives.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  std::function<void(bool)> show_;
};

}  // namespace vyr
