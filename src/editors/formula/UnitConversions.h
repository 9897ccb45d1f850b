// Conversions of invoiced quantities into statistical units: square metres
// from a length or a weight and a width, and the quantity ratios of the
// CCCRatio table with their program-wide cache.
#pragma once

#include <optional>
#include <string>

namespace vyr {

class DataSet;

// Grams in a pound.
inline constexpr double kGramsPerPound = 453.59237;

struct SquareMetreInput {
  double Quantity = 0;
  std::string QuantityUnit;  // MTR, YDS, YRD, KGM or LBR
  double Width = 0;
  std::string WidthUnit;        // CM, INCH or empty
  std::string HeaderWidthUnit;  // the header's width unit, upper-cased
  double YardsPerGram = 0;      // y/g of a quantity by weight; 0 when not given
  double GramsPerSquareMetre = 0;
  bool Metric = true;     // forced, no yard factor given, or a header width unit
  double YardFactor = 0;  // n1 of the yard rules
};

// The square metres of a length or weight of fabric; nothing when the
// quantity or the width is not above 0 or the unit is no length or weight.
std::optional<double> SquareMetres(const SquareMetreInput& in);

// A conversion ratio: mode 0 none (ratio 1), 1 by quantity, 2 by weight.
struct StatRatio {
  double Ratio = 1;
  int Mode = 0;
};

// The ratio of a statistical unit (or tariff code) for a quantity unit, else
// for a weight unit, from CCCRatio; an empty or Null column matches any
// value given as empty. Answers from the program-wide cache of the last 51
// look-ups first. A missing table gives mode 0.
StatRatio LookupCCCRatio(DataSet* ratioTable, const std::string& code, const std::string& qtyUnit,
                         const std::string& nwUnit);
// Empties the ratio cache (after the unit tables changed).
void ClearCCCRatioCache();
int CCCRatioCacheSize();

}  // namespace vyr
