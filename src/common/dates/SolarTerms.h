// The 24 solar terms from 1912 to 2041: each term's base date and, per year,
// the days it falls after that date, generated from the sun's apparent
// longitude (scripts/generate-solar-terms.py, SolarTermData.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

inline constexpr int kSolarTermCount = 24;
inline constexpr int kFirstSolarTermYear = 1912;
inline constexpr int kLastSolarTermYear = 2041;

struct SolarTermYear {
  std::int16_t Year;
  // Days after the base date, term by term (-1 to 3).
  std::array<std::int8_t, kSolarTermCount> Offsets;
};
const std::vector<SolarTermYear>& SolarTermOffsets();

// The term's name (Big5), 小寒 first; the eighth keeps its customary
// spelling here, "殼雨".
std::string SolarTermName(int term);

// The name of the term that falls on the date; empty when none does or the
// year lies outside the table.
std::string SolarTermOf(TDateTime date);

}  // namespace vyr
