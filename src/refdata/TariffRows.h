// The rules of the tariff table's rows as the tariff form applies them: which
// codes may be saved, the texts of the rate columns, the rows a picker shows
// and opens on, and the jump to a code typed digit by digit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/db/Query.h"
#include "platform/system/Clock.h"

namespace vyr {

class DataSet;

// The row whose StartDate holds the day of the last tariff import.
inline constexpr const char* kTariffVersionCode = "0000VerDate";
// Personal baggage, added by the imports when the file lacks it.
inline constexpr const char* kBaggageCode = "98990000006";

struct TariffCodeCheck {
  bool Ok = false;
  std::string Message;  // the error box text of a refused code
};
// The code of a row about to be saved: "0000VerDate" passes; 10 characters
// are checked with their check digit appended (the row keeps the 10); an
// empty code and a code that breaks the coding rule are refused.
TariffCodeCheck CheckTariffCodeForSave(const std::string& code);
// The message of a second row with the same code and start date.
std::string TariffDuplicateMessage(const std::string& code);

// "%8.02f%%" for price rates, "%8.02f" for quantity rates; empty for a
// column without a value.
std::string PriceRateText(std::optional<double> rate);
std::string QtyRateText(std::optional<double> rate);
// A typed rate: a price rate is cut at its first "%"; a text that is no
// number gives no value (the column is emptied).
std::optional<double> ParsePriceRateText(const std::string& text);
std::optional<double> ParseQtyRateText(const std::string& text);
// The value of a rate column of the current row (none when Null).
std::optional<double> RateOf(DataSet& rows, const std::string& field);

// Opens rows as the live rows of CCCode in code and date order; with
// hideExpired only the rows without an end date or ending today or later.
void OpenTariffRows(Query& rows, bool hideExpired, TDateTime today);

// Where a picker opens on rows ordered by code and start date.
enum class TariffStart { Found, Appended, NotFound };
// Locates keyField = key; with validOn (not 0) the walk over that key's rows
// stops at the first open period or the first period holding the date, else
// on the key's last row. A key not found gets a new row holding it with
// appendIfMissing; otherwise the cursor stays where it is.
TariffStart PositionTariffPicker(DataSet& rows, const std::string& keyField, const std::string& key,
                                 TDateTime validOn, bool appendIfMissing);

// The note that a line of the hint list belongs to, whole: notes wider than
// the list go on in lines indented under the note's "[kind(code)] " heading;
// those lines are joined without their indent. Empty for a line past the end.
std::string HintNoteAt(const std::vector<std::string>& lines, int line);

// Codes typed digit by digit into the code grid.
class TariffTypedKey {
 public:
  // Another key than a digit empties the typed key.
  void Reset() { typed_.clear(); }
  const std::string& Typed() const { return typed_; }
  // Adds a digit and moves rows (ordered by code) to the code typed: an
  // exact match (which ends the typed key), else the first code beginning
  // with it, else the first code beginning with this digit alone (which then
  // starts the typed key again); nothing found empties it. A pending edit is
  // posted first. True when the cursor moved to a match.
  bool AddDigit(char digit, DataSet& rows, const std::string& keyField = "CCCode");

 private:
  std::string typed_;
};

}  // namespace vyr
