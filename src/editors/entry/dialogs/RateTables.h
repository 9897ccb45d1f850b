// The exchange-rate tables Currency and CurrPool of the main database: the
// customs rate files read into them (text, HTML page, copied table), and a
// currency picked for the open data file.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// One rate period of one currency as a rate file gives it.
struct RatePeriod {
  std::string Currency;
  std::string EngName;  // only the HTML and pasted kinds name it
  TDateTime SDate = 0;
  TDateTime EDate = 0;
  double BuyingRate = 0;
  double SellingRate = 0;
  double BasicRate = 0;  // typed in the rate window; the rate files leave it
};

// The three kinds of customs rate file, in the order of the open dialog's
// filter.
enum class RateFileKind { Text, Html, Pasted };

// A line of the customs text file: code, ROC year, month, ten-day period
// (1 to 3), buying and selling rate, fields counted from the right. False
// for a line that does not convert.
bool ParseRateTextLine(const std::string& line, RatePeriod& period);
// A record of the HTML page or of a copied table (Big5): fields counted from
// the right at blanks, hyphens and tabs. False when it does not convert.
bool ParseRateRecord(const std::string& record, RatePeriod& period);
// The records of the HTML page: the title attributes of the rate table's
// line, nine to a record, converted from UTF-8.
std::vector<std::string> HtmlRateRecords(const std::vector<std::string>& lines);
// Every period the file's lines give; bad lines are left out.
std::vector<RatePeriod> ReadRatePeriods(const std::vector<std::string>& lines, RateFileKind kind);

// Stores the periods in one transaction: a missing currency is added (code
// and symbol the code), the period of (currency, start date) inserted or
// replaced. Each period whose rates differ by 0.5 or more is still stored
// and then named in a warning. Database errors reach the caller.
void StoreRatePeriods(const std::vector<RatePeriod>& periods);
// Reads the file and stores its periods; a database error is reported.
// Answers the number of periods stored.
int ImportRateFile(const std::string& path, RateFileKind kind);

// The chosen currency for the open data file's work tables: EY00 gets the
// code, EY01 the rate on the declaration date (EY23), item amount fields the
// currency's symbol as default unit. Without a rate for the date the rate
// entry is emptied. Database errors reach the caller.
void PickCurrencyForDataFile(const std::string& currency);

// The currency of the open data file's header (empty when it has none);
// "USD" when the header cannot be read.
std::string DataFileCurrency();

// One row of Currency as the dialog edits it.
struct CurrencyRow {
  std::string Currency;
  std::string Code;
  std::string ChnName;
  std::string EngName;
  std::string DecName;
};
std::vector<CurrencyRow> ReadCurrencyRows();
// The periods of a currency by start date.
std::vector<RatePeriod> ReadCurrencyPeriods(const std::string& currency);

// Posts a currency edited from the row of code original (empty: a new row).
// An empty or duplicate code is refused with its message; false then.
bool PostCurrencyRow(const std::string& original, const CurrencyRow& row);
// Posts a period edited from the one starting at original (0: a new row),
// its basic rate with it. A missing date or a duplicate start date is
// refused with its message.
bool PostRatePeriod(TDateTime original, const RatePeriod& period);
// Deletes after "確定要刪除這筆資料嗎 ?"; false on No. The periods of a
// deleted currency stay, as the rate lookup reads them by code alone.
bool DeleteCurrencyRow(const std::string& currency);
bool DeleteRatePeriod(const std::string& currency, TDateTime start);

}  // namespace vyr
