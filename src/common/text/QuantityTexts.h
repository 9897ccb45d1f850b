// Quantity texts: a quantity typed with a prefix and a unit is split into its
// parts, and a number is written back by a field's decimal code. Goods
// counted in dozens use the dozen notation: 10 dozen 5 pieces is stored as
// 10.05 and written 10-5/12.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// True when the switch is on and the upper-cased unit holds one of the dozen
// units (DOZ, DZN, DOZSET, DST, DZ, DZSET, tried in that order), or is a bare
// pieces suffix such as "-5/12"; position takes the unit's position (from 1;
// 0 for a bare pieces suffix). Without a switch the program's UseDOZ counts.
bool IsDozenUnit(std::string_view unit, int* position, bool useDoz);
bool IsDozenUnit(std::string_view unit, int* position = nullptr);

// Splits "NO.123 PCS" or "10-5/12 DOZ" into prefix, number and suffix. True
// when a number was read; the number is 0 otherwise. The suffix is upper-cased
// unless keepCase is set and trimmed when trim is set.
bool SplitNumberTextEx(std::string_view text, std::string& prefix, double& number, std::string& suffix,
                       bool keepCase, bool useDoz, bool trim);
bool SplitNumberText(std::string_view text, std::string& prefix, double& number, std::string& suffix,
                     bool keepCase = false, bool trim = true);

// The quantity text of a value by its decimal code (-1 plain, 0 to 99
// decimals, 101 to 108 and 191 the special codes, other codes of 100 or more
// the whole part). A dozen unit writes the dozen notation instead. Mode "m"
// removes thousands separators. With a width other than -1 the text is
// right-aligned with its prefix in exactly that many bytes; a text that does
// not fit shows "nil".
std::string QuantityToText(std::string_view prefix, std::string_view unit, int decimalCode, double value,
                           int width, bool useDoz, std::string_view mode);
// QuantityToText with the dozen switch of the field definition in use (UseDOZ).
std::string QuantityText(std::string_view prefix, std::string_view unit, int decimalCode, double value,
                         int width, std::string_view mode);

}  // namespace vyr
