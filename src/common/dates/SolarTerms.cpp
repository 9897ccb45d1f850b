/*
 * Names the solar term of a day by adding the year's offsets to fixed base dates and comparing
 * each result with the day.
 */
#include "common/dates/SolarTerms.h"

#include <cmath>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

struct SolarTermBase {
  const char* Name;  // UTF-8
  int Month;
  int Day;
};

// The order matters: the position here is also the index into a year's Offsets and the number
// SolarTermName takes.
constexpr SolarTermBase kSolarTermBases[kSolarTermCount] = {
    {"小寒", 1, 5},  {"大寒", 1, 20},  {"立春", 2, 3},  {"雨水", 2, 18},  {"驚蟄", 3, 5},  {"春分", 3, 20},
    {"清明", 4, 4},  {"殼雨", 4, 19},  {"立夏", 5, 5},  {"小滿", 5, 19},  {"芒種", 6, 5},  {"夏至", 6, 21},
    {"小暑", 7, 6},  {"大暑", 7, 22},  {"立秋", 8, 7},  {"處暑", 8, 22},  {"白露", 9, 7},  {"秋分", 9, 22},
    {"寒露", 10, 8}, {"霜降", 10, 23}, {"立冬", 11, 7}, {"小雪", 11, 22}, {"大雪", 12, 6}, {"冬至", 12, 21}};

}  // namespace

std::string SolarTermName(int term) {
  if (term < 0 || term >= kSolarTermCount) return {};
  return Utf8ToBig5(kSolarTermBases[term].Name);
}

std::string SolarTermOf(TDateTime date) {
  const double day = std::floor(date);
  const DateParts parts = DecodeDate(day);
  if (parts.Year < kFirstSolarTermYear || parts.Year > kLastSolarTermYear) return {};
  // The row is found by position, so the table needs one row per year without gaps: 1915 reads row
  // 3.
  const SolarTermYear& row = SolarTermOffsets()[static_cast<std::size_t>(parts.Year - kFirstSolarTermYear)];
  for (int term = 0; term < kSolarTermCount; ++term) {
    const SolarTermBase& base = kSolarTermBases[term];
    // 小寒 has the base 5 January; an offset of 1 puts it on 6 January.
    if (EncodeDate(parts.Year, base.Month, base.Day) + row.Offsets[static_cast<std::size_t>(term)] == day)
      return SolarTermName(term);
  }
  return {};
}

}  // namespace vyr
