// Set-up of the reference-table tests of the line-item editor: a local main
// database and the lookup of a body field in the master form's definitions.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"

namespace vyr::test {

// The main database (the default alias) as a local folder under the test
// folder.
inline void UseLocalMainDatabase(const std::string& testFolder) {
  Global.DatabasePath = testFolder + "db/";
  std::filesystem::create_directories(ToFsPath(Global.DatabasePath));
  DatabaseParams params;
  params.Folder = Global.DatabasePath;
  RegisterDatabase("VYR", params);
}

// Gives the definition of item field n a lookup of the mode (X unless
// told) into the table by the key, filling the pairs' fields from their
// columns; a formula given replaces the field's own.
inline void SetLookup(DataSet& defs, int fieldNo, const std::string& table, const std::string& key,
                      const std::vector<std::pair<std::string, int>>& pairs, const std::string& mode = "X",
                      const std::optional<std::string>& formula = std::nullopt) {
  ASSERT_TRUE(defs.Locate("Type;FieldNo", {Variant("I"), Variant(static_cast<std::int64_t>(fieldNo))}));
  defs.Edit();
  defs.FieldByName("LookupMode").SetAsString(mode);
  defs.FieldByName("LookupTable").SetAsString(table);
  defs.FieldByName("LookupField").SetAsString(key);
  if (formula) defs.FieldByName("Formular").SetAsString(*formula);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    defs.FieldByName("ListField" + std::to_string(i + 1)).SetAsString(pairs[i].first);
    defs.FieldByName("ListFieldNo" + std::to_string(i + 1)).SetAsInteger(pairs[i].second);
  }
  defs.Post();
}

// The body holds these rows only: each a list of F1, F2 ... texts.
inline void ReplaceBodyRows(Table& item, const std::vector<std::vector<std::string>>& rows) {
  item.EmptyTable();
  item.Close();
  item.Open();
  for (const auto& row : rows) {
    item.Append();
    for (std::size_t i = 0; i < row.size(); ++i) item.Fields(static_cast<int>(i)).SetAsString(row[i]);
    item.Post();
  }
  item.First();
}

// A local main database whose tariff table CCCode holds 8708702000, "WHEEL"
// from 2020-01-01, and item field 9 looked up in it, the tariff's name going
// into field 4.
inline void UseWheelTariffLookup(const std::string& testFolder) {
  UseLocalMainDatabase(testFolder);
  TableDef tariff;
  tariff.Name = "CCCode";
  tariff.Field("CCCode", FieldKind::String, 11)
      .Field("StartDate", FieldKind::Date)
      .Field("CName", FieldKind::String, 20)
      .PrimaryKey("CCCode;StartDate");
  FindDatabase("")->CreateTable(tariff);
  Table rows("CCCode");
  rows.Open();
  AppendRow(
      rows,
      {{"CCCode", "8708702000"}, {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))}, {"CName", "WHEEL"}});
  Table defs("CB22", Global.WorkMainPath);
  defs.Open();
  SetLookup(defs, 9, "CCCode", "CCCode", {{"CName", 4}});
}

}  // namespace vyr::test
