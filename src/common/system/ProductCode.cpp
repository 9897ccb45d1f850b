/*
 * Returns a constant code and a letter worked out afresh on each call, so it may change at
 * midnight.
 */
#include "common/system/ProductCode.h"

#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"

namespace vyr {

std::string ProductCode() { return "DAZU"; }

std::string TenDayPeriodLetter() {
  const int day = DecodeDate(Today()).Day;
  if (day <= 10) return "A";
  if (day <= 20) return "B";
  return "C";
}

}  // namespace vyr
