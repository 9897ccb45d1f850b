// The origin criteria of a certificate of origin, kept in a header entry as
// one line "原產地認定標準：" followed by the chosen codes "01" to "05"
// joined by "/" and a closing "。".
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vyr {

using OriginCodes = std::array<bool, 5>;  // codes 01 to 05

// The codes of the first criteria line of lines; other codes are ignored.
OriginCodes ReadOriginCriteria(const std::vector<std::string>& lines);

// The criteria line of the ticked codes, in code order.
std::string OriginCriteriaLine(const OriginCodes& codes);

// Puts the criteria line into lines: it replaces the first criteria line or
// goes in first. False, lines unchanged, when no code is ticked.
bool WriteOriginCriteria(std::vector<std::string>& lines, const OriginCodes& codes);

}  // namespace vyr
