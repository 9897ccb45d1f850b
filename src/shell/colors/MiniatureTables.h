// The real data the colour dialog's miniatures show, read-only: the currency
// table and its rates from the main database, the loaded master form's form
// list, and the open data file's line items and header lines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Table.h"

namespace vyr {

// The five tables, opened read-only. Currency and CurrPool are tables of the
// main database: failing to open them throws DbError. The work tables exist
// only while a master form or data file is loaded; a missing one stays
// nullptr and its miniature is shown empty.
struct ColorMiniatureTables {
  std::unique_ptr<Table> Currency, CurrPool, Forms, Item, Entry;

  void Open();
  void Close();
};

// A table of a work folder, opened read-only; nullptr when the folder is not
// set or holds no such table.
std::unique_ptr<Table> OpenWorkTableReadOnly(const std::string& folder, const std::string& name);

struct CurrencyRowView {
  std::string Code, ChnName;
};
struct RateRowView {
  std::string SDate;  // as the grid shows it
  double BuyingRate = 0, SellingRate = 0;
};
struct ItemRowView {
  std::string F1, F4, F5;
  bool AnyFilled = false;  // some text field of the row not blank
};
struct HeaderRowView {
  std::int64_t EntryNo = 0;
  int LineCount = 0;      // text lines of Data
  std::string FirstLine;  // the first line of Data, at most 40 bytes
  std::string Data;       // the whole text, for the data memo
};

// Each walks the open table from its first row (nothing when it is null) and
// leaves it on its first row.
std::vector<CurrencyRowView> ReadCurrencyRows(Table* currency);
// The rates of one currency, in date order.
std::vector<RateRowView> ReadRateRows(Table* pool, const std::string& currency);
std::vector<std::string> ReadFormNames(Table* forms);
std::vector<ItemRowView> ReadItemRows(Table* item);
std::vector<HeaderRowView> ReadHeaderRows(Table* entry);
// The line count and first line of a header entry's Data text.
HeaderRowView HeaderRowOf(std::int64_t entryNo, const std::string& data);

}  // namespace vyr
