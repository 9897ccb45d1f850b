/*
 * Serves the time from one process-wide clock, created as the system clock on first use and
 * replaceable at run time. Today reads the same installed clock as Now, so a substitute governs
 * both.
 */
#include "platform/system/Clock.h"

#include <cmath>
#include <ctime>
#include <thread>

namespace vyr {
namespace {

// 1970-01-01 as a day count from 1899-12-30.
constexpr double kUnixEpochDay = 25569.0;

std::shared_ptr<Clock>& InstalledClock() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace

TDateTime SystemClock::Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // Local wall-clock time expressed as if it were UTC, then counted in days.
  const double localSeconds = static_cast<double>(seconds + local.tm_gmtoff) + millis / 1000.0;
  // Local noon on 1970-01-01 gives 25569.5.
  return kUnixEpochDay + localSeconds / 86400.0;
}

void SystemClock::Wait(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

Clock& CurrentClock() { return *InstalledClock(); }

// Replacing the clock drops this reference to the old one, so a reference from CurrentClock must
// not be held across the call.
void InstallClock(std::shared_ptr<Clock> clock) {
  InstalledClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

TDateTime Today() { return std::floor(Now()); }

}  // namespace vyr
