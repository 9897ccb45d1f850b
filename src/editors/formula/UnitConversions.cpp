// Square metres and CCCRatio ratios.
#include "editors/formula/UnitConversions.h"

#include <deque>

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// A yard is 0.9144 metres: a pound of fabric of y yards per gram is
// 453.59237 × 0.9144, about 414.8, metres per gram of the y/g factor.
constexpr double kMetresPerYard = 0.9144;
// The product is 414.765; the rounded constant puts yields by the pound about 0.008 % above those
// by the kilogram.
constexpr double kYardMetresPerPoundGram = 414.8;

struct CachedRatio {
  std::string Code, QtyUnit, NwUnit;
  StatRatio Value;
};

std::deque<CachedRatio>& RatioCache() {
  static std::deque<CachedRatio> cache;
  return cache;
}
constexpr std::size_t kRatioCacheSize = 51;

// The column text is trimmed but the value is not. A column the table lacks matches only an empty
// value.
bool MatchesOrEmpty(DataSet& table, const char* column, const std::string& value) {
  Field* field = table.FindField(column);
  if (field == nullptr) return value.empty();
  const std::string text = field->IsNull() ? std::string() : Trim(field->AsString());
  return text == value;
}

}  // namespace

std::optional<double> SquareMetres(const SquareMetreInput& in) {
  double q = in.Quantity;
  const double w = in.Width;
  if (w <= 0 || q <= 0) return std::nullopt;
  const std::string& qu = in.QuantityUnit;
  if (qu != "MTR" && qu != "YDS" && qu != "YRD" && qu != "KGM" && qu != "LBR") return std::nullopt;
  const bool byYield = in.YardsPerGram > 0;
  const double weightFactor = byYield ? in.YardsPerGram : in.GramsPerSquareMetre;
  // The factor is a divisor below, so a weight without one gives no result. When both factors are
  // given, yards per gram wins.
  if ((qu == "KGM" || qu == "LBR") && weightFactor <= 0) return std::nullopt;
  if (in.Metric) {
    if (qu == "YRD") q *= kMetresPerYard;
    if (qu == "KGM") q = byYield ? q * 1000 * kMetresPerYard / weightFactor : q * 1000 / weightFactor;
    if (qu == "LBR")
      q = byYield ? q * kYardMetresPerPoundGram / weightFactor : q * kGramsPerPound / weightFactor;
    const std::string unit = in.WidthUnit.empty() ? in.HeaderWidthUnit : in.WidthUnit;
    // A unit other than "CM", even an empty one, counts as inches: 100 MTR at 150 CM are 150, at
    // 60 inches 152.4.
    return unit == "CM" ? q * w / 100 : q * w * 0.0254;
  }
  if (qu == "MTR") q *= 1.0936;
  if (qu == "KGM") q = q * 1000 / weightFactor;
  if (qu == "LBR") q = q * kGramsPerPound / weightFactor;
  // The width is taken as inches here whatever its unit says; 36 inches make a yard, so q * w / 36
  // is square yards before the factor.
  return q * w / 36 * in.YardFactor;
}

StatRatio LookupCCCRatio(DataSet* ratioTable, const std::string& code, const std::string& qtyUnit,
                         const std::string& nwUnit) {
  auto& cache = RatioCache();
  for (const CachedRatio& entry : cache)
    if (entry.Code == code && entry.QtyUnit == qtyUnit && entry.NwUnit == nwUnit) return entry.Value;
  StatRatio result;
  if (ratioTable != nullptr) {
    try {
      DataSet& table = *ratioTable;
      if (!table.Active()) table.Open();
      bool byQuantity = false, byWeight = false;
      // Only a quantity row ends the search. A weight row found earlier is kept as a fallback and
      // is replaced if a quantity row follows.
      for (table.First(); !table.Eof() && !byQuantity; table.Next()) {
        if (!MatchesOrEmpty(table, "CCCode", code)) continue;
        if (MatchesOrEmpty(table, "QTY", qtyUnit) && MatchesOrEmpty(table, "NW", "")) {
          result = {table.FieldByName("Rate").AsFloat(), 1};
          byQuantity = true;
        } else if (!byWeight && MatchesOrEmpty(table, "QTY", "") && MatchesOrEmpty(table, "NW", nwUnit)) {
          result = {table.FieldByName("Rate").AsFloat(), 2};
          byWeight = true;
        }
      }
    } catch (const DbError&) {
      // A weight ratio found before the error is dropped too, back to ratio 1 and mode 0.
      result = {};
    }
  }
  // Results of mode 0 are cached as well, so a ratio added to the table later is not seen until
  // the cache is cleared or the entry drops out. Hits do not move an entry; the oldest insertion
  // goes first.
  cache.push_back({code, qtyUnit, nwUnit, result});
  if (cache.size() > kRatioCacheSize) cache.pop_front();
  return result;
}

void ClearCCCRatioCache() { RatioCache().clear(); }
int CCCRatioCacheSize() { return static_cast<int>(RatioCache().size()); }

}  // namespace vyr
