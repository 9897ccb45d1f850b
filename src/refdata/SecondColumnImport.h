// The second-column tariff file: preferential rates per 8-digit code and
// country, rebuilding CCCode2d (one row per code, period and rate with the
// countries sharing it) and giving Panama's rates to the Second... columns
// of the matching CCCode rows.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/db/Database.h"
#include "platform/system/Clock.h"
#include "refdata/TariffImports.h"

namespace vyr {

struct SecondColumnLine {
  std::string Code;  // 8 digits
  std::string Country;
  TDateTime StartDate = 0, EndDate = 0, FloatStartDate = 0, FloatEndDate = 0;   // open end: TariffOpenEnd()
  double QtyRate = -1, PriceRate = -1, FloatQtyRate = -1, FloatPriceRate = -1;  // -1 = absent
};
// False for a line without an 8-character code.
bool ParseSecondColumnLine(const std::string& line, SecondColumnLine& out);

// A row of CCCode2d as the import builds it.
struct SecondColumnRow {
  std::string Code;
  TDateTime StartDate = 0, EndDate = 0;
  std::string Mode;  // "N" normal, "F" temporary
  double PriceRate = -1;
  std::optional<double> QtyRate;
  std::string LowCountry;  // "JP/US/"
};

// The rows of CCCode2d and the countries met, built line by line.
class SecondColumnRows {
 public:
  // Lines of "NI", "SV" and "HN" change nothing; the line's start dates may
  // move one day later (two rates of one code and day).
  void Add(SecondColumnLine& line);
  const std::vector<SecondColumnRow>& Rows() const { return rows_; }
  std::vector<SecondColumnRow>& Rows() { return rows_; }
  // The first 70 countries, in order of appearance.
  const std::vector<std::string>& Countries() const { return countries_; }

 private:
  // The row of a code, start day and price rate; nullptr when none.
  SecondColumnRow* Find(const std::string& code, TDateTime start, double price);
  SecondColumnRow& Append(SecondColumnRow row);
  void AddCountry(SecondColumnRow& row, const std::string& country);

  std::vector<SecondColumnRow> rows_;
  std::map<std::tuple<std::string, long, double>, std::size_t> index_;
  std::vector<std::string> countries_;
};

bool IsSkippedSecondColumnCountry(const std::string& country);
// The countries of a LowCountry text ("JP/US/"), in order.
std::vector<std::string> SplitLowCountry(const std::string& lowCountry);

// Kind 2. Without table CCCode2d only the Panama rates are written.
TariffImportReport ImportSecondColumnFile(const std::shared_ptr<Database>& db,
                                          const std::vector<std::string>& lines, TDateTime today);

}  // namespace vyr
