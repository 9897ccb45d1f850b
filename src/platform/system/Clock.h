// The injectable clock: "today", "now" and waits, so that tests fix the date
// and never sleep.
#pragma once

#include <chrono>
#include <memory>

namespace vyr {

// A date as the program keeps it: days since 1899-12-30, the fraction being
// the time of day; 0 means no date.
using TDateTime = double;

class Clock {
 public:
  virtual ~Clock() = default;
  // The local date and time.
  virtual TDateTime Now() = 0;
  // Waits before trying something again (a busy file, a program's result).
  virtual void Wait(std::chrono::milliseconds duration) = 0;
};

class SystemClock : public Clock {
 public:
  TDateTime Now() override;
  void Wait(std::chrono::milliseconds duration) override;
};

Clock& CurrentClock();
// Installs a clock; nullptr returns to the system clock.
void InstallClock(std::shared_ptr<Clock> clock);

inline TDateTime Now() { return CurrentClock().Now(); }
// Today without the time of day.
TDateTime Today();

}  // namespace vyr
