// Partner message tables made from the catalogue in the test's main
// database, with rows added field by field.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Variant.h"
#include "platform/system/DateTime.h"

namespace vyr::test {

inline void CreatePartnerTables(Database& db) {
  for (const char* name : {"VURole", "VUCTCOL1", "VUCTCOL2", "VUCTCOL3", "VUCTCOL4", "VUCTCOL5", "VUCTCOL6",
                           "VUCTCOL7", "VUCTSOD1", "VUCTSOD2", "VUCTSOD3", "VUCTSOD4"})
    db.CreateTable(*TableCatalogue().Find(name));
}

inline void AddPartnerRow(const char* table, std::initializer_list<std::pair<const char*, Variant>> values) {
  Table rows(table);
  rows.Open();
  rows.Append();
  for (const auto& [field, value] : values) rows.FieldByName(field).SetValue(value);
  rows.Post();
}

// The first column of the first row the statement reads.
inline std::int64_t FirstNumber(const std::string& sql) {
  Query query;
  query.SetSQL(sql);
  query.Open();
  return query.Fields(0).AsInteger();
}

inline Variant Day(int year, int month, int day) { return Variant::Date(EncodeDate(year, month, day)); }

// A sending party, a receiving partner and a consignor whose name needs escaping.
inline void AddPartnerParties() {
  AddPartnerRow("VURole", {{"Customer", "SND"},
                           {"FromOrTo", "F"},
                           {"GlobalCountryCode", "TW"},
                           {"OrganizationCode", "12345678"},
                           {"OrganizationName", "SENDER LTD"},
                           {"CountryCode", "TW"}});
  AddPartnerRow("VURole", {{"Customer", "PARTNER"}, {"FromOrTo", "T"}, {"OrganizationName", "PARTNER CO"}});
  AddPartnerRow("VURole", {{"Customer", "CNR"},
                           {"FromOrTo", "A"},
                           {"GlobalCountryCode", "TW"},
                           {"OrganizationName", "SMITH & SONS"},
                           {"ContactTelNo", "02-1234"}});
}

}  // namespace vyr::test
