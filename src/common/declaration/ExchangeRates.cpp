/*
 * Answers two separate needs: the rate text of a currency on a date, and the default unit of the
 * CB22D rows whose unit stands left. LookupExchangeRate only parses the date and leaves the query
 * to ExchangeRateOnDate. Both unit setters first put the cursor on a row, then test it with
 * UnitStandsLeft and change it with SetDefaultUnit, so these helpers work on the current row.
 */
#include "common/declaration/ExchangeRates.h"

#include <exception>

#include "common/Global.h"
#include "common/dates/Dates.h"
#include "common/db/SqlTexts.h"
#include "common/text/NumberTexts.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace vyr {

namespace {

bool UnitStandsLeft(DataSet& cb22d) {
  const std::string position = cb22d.FieldByName("UnitPosition").AsString();
  return position == "L" || position == "l";
}

// Every exception ends here, so one row that can't be posted doesn't stop the caller's loop.
// Cancel drops the pending edit before the cursor moves on, and its own failure is ignored too.
void SetDefaultUnit(DataSet& cb22d, const std::string& unit) {
  try {
    cb22d.Edit();
    cb22d.FieldByName("DefaultUnit").SetAsString(unit);
    cb22d.Post();
  } catch (const std::exception&) {
    try {
      cb22d.Cancel();
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

std::string ExchangeRateOnDate(const std::string& ieType, const std::string& currency, TDateTime date) {
  Query query;
  query.AddSQL("Select * From `CurrPool`");
  query.AddSQL("Where (`Currency` = :iCCode)");
  query.AddSQL("  and (`SDate` <= :iDate)");
  query.AddSQL("  and (`EDate` >= :iDate)");
  // Periods may overlap; only the first row is read, so this order makes the latest start date
  // win.
  query.AddSQL("Order by `SDate` Desc");
  query.ParamByName("iCCode").SetAsString(currency);
  query.ParamByName("iDate").SetValue(SQLDateValue(date));
  query.Open();
  if (query.IsEmpty()) return {};
  return GeneralFloatText(query.FieldByName(ieType == "I" ? "SellingRate" : "BuyingRate").AsFloat());
}

std::string LookupExchangeRate(const std::string& dateText, const std::string& ieType,
                               const std::string& currency) {
  TDateTime date = 0;
  if (!ParseDateText(dateText, date, false)) return {};
  return ExchangeRateOnDate(ieType, currency, date);
}

void SetTypeTDefaultUnit(const std::string& unit) {
  Table cb22d("CB22D", Global.WorkDataPath);
  cb22d.Open();
  for (cb22d.First(); !cb22d.Eof(); cb22d.Next()) {
    if (cb22d.FieldByName("Type").AsString() == "T" && UnitStandsLeft(cb22d)) SetDefaultUnit(cb22d, unit);
  }
}

void SetFieldDefaultUnit(DataSet& cb22d, const std::string& code, const std::string& unit) {
  std::int64_t number = 0;
  // The first character is cut off unchecked: "F12" gives 12, while "F0" and a bare "F" are left
  // alone.
  if (code.empty() || !TryTextToInt(code.substr(1), number) || number <= 0) return;
  for (const char* type : {"I", "S", "X"}) {
    if (cb22d.Locate("Type;FieldNo", {Variant(type), Variant(number)}) && UnitStandsLeft(cb22d))
      SetDefaultUnit(cb22d, unit);
  }
}

}  // namespace vyr
