/*
 * Keeps one row per code table with the moment of its last refresh, in a table of the main
 * database. Names are put in upper case both when written and when looked up, so the caller's
 * spelling does not matter. Database errors end here: reading then answers 0 and recording does
 * nothing.
 */
#include "common/updates/CodeTableDates.h"

#include <memory>

#include "common/db/TableRoutines.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

constexpr const char* kDatesTable = "CodeTableDates";

}  // namespace

TDateTime CodeTableRefreshDate(const std::string& table) {
  try {
    auto db = FindDatabase(MainDatabaseName());
    if (!db || !db->TableExists(kDatesTable)) return 0;
    Table dates(kDatesTable, MainDatabaseName());
    dates.Open();
    if (!dates.Locate("TableName", {Variant(Big5UpperCase(table))})) return 0;
    return dates.FieldByName("Refreshed").AsDateTime();
  } catch (const DbError&) {
    return 0;
  }
}

void RecordCodeTableRefresh(const std::string& table, TDateTime when) {
  try {
    auto db = FindDatabase(MainDatabaseName());
    if (!db) return;
    // The first recording creates the table from the catalogue; until then the reader finds no
    // table and answers 0.
    if (!db->TableExists(kDatesTable)) db->CreateTable(*TableCatalogue().Find(kDatesTable));
    Table dates(kDatesTable, MainDatabaseName());
    dates.Open();
    const std::string name = Big5UpperCase(table);
    if (dates.Locate("TableName", {Variant(name)})) {
      dates.Edit();
    } else {
      dates.Append();
      dates.FieldByName("TableName").SetAsString(name);
    }
    dates.FieldByName("Refreshed").SetAsDateTime(when);
    dates.Post();
  } catch (const DbError&) {
  }
}

}  // namespace vyr
