// Shared pieces of the reference-data tests: catalogued tables made in the
// test's database, valid tariff codes, and fixed-column file lines.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "common/text/CodeTexts.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"

namespace vyr::test {

inline void CreateCatalogued(Database& db, std::initializer_list<const char*> tables) {
  for (const char* table : tables)
    if (!db.TableExists(table)) db.CreateTable(*TableCatalogue().Find(table));
}

// Ten digits and their check digit.
inline std::string ValidTariffCode(const std::string& tenDigits) {
  return tenDigits + CCCCodeCheckDigit(tenDigits);
}

// A line with each text placed from its 1-based column, blanks between.
inline std::string ColumnLine(std::initializer_list<std::pair<std::size_t, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

inline TDateTime Day(int year, int month, int day) { return EncodeDate(year, month, day); }

// A row of CCCode on an open table: code, start and end (0: open).
inline void AddTariffPeriod(Table& table, const std::string& code, TDateTime start, TDateTime end) {
  table.Append();
  table.FieldByName("CCCode").SetAsString(code);
  table.FieldByName("StartDate").SetAsDateTime(start);
  if (end != 0) table.FieldByName("EndDate").SetAsDateTime(end);
  table.Post();
}

}  // namespace vyr::test
