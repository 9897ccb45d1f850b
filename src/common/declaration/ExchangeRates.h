// Exchange rates of a currency on a date (table CurrPool of the main
// database) and the default unit that amount fields show before their number
// (the open data file's field definitions CB22D).
#pragma once

#include <string>

#include "platform/system/Clock.h"

namespace vyr {

class DataSet;

// The rate of the currency on the date: the selling rate for an import ("I"),
// the buying rate otherwise, from the row with the latest start date that
// covers the date, as the shortest decimal text. Empty when no row applies.
// Database errors reach the caller.
std::string ExchangeRateOnDate(const std::string& ieType, const std::string& currency, TDateTime date);
// The same for a typed date; empty when the text is not a date.
std::string LookupExchangeRate(const std::string& dateText, const std::string& ieType,
                               const std::string& currency);

// Sets DefaultUnit of every field of type "T" whose unit stands left of the
// number, in CB22D of WorkDataPath. A failed post is cancelled silently.
void SetTypeTDefaultUnit(const std::string& unit);

// Sets DefaultUnit of field "F<n>" (code) in the types "I", "S" and "X" where
// its unit stands left, in the open CB22D table. Nothing for a code whose
// number is not above 0.
void SetFieldDefaultUnit(DataSet& cb22d, const std::string& code, const std::string& unit);

}  // namespace vyr
