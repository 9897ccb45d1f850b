// The statistical quantity of an item by its tariff code's conversion
// formula, and the formulas the users keep per code and units in the
// optional shared table CCC2Stat.
#pragma once

#include <array>
#include <string>

namespace vyr {

// The formula with its first "QTY" replaced by the quantity and its first
// "V1" ... "V4" by the values, evaluated; false (result unchanged) when it
// does not evaluate.
bool ConvertStatQuantity(const std::string& formula, const std::string& quantity,
                         const std::array<std::string, 4>& values, double& result);

struct StatConversionEntry {
  std::string TariffCode;  // as shown, with dots
  std::string QuantityUnit, StatUnit, Formula;
  std::array<std::string, 4> Values;  // as typed
};

// The message that keeps the window open for a row without its units, or
// an empty text.
std::string CheckStatConversionUnits(const StatConversionEntry& entry);

// Stores the formula for the code and its units: the row of the code and
// units, else a row of the code that names no units (or only the one given),
// which then takes the units, else a new row. False after a message when it
// cannot be stored (CCC2Stat missing among them); nothing is then changed.
bool SaveStatConversion(const StatConversionEntry& entry);

}  // namespace vyr
