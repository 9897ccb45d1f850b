/*
 * Creates the tables SOrder, SOrder4 and POStyle in the main database when they are missing, and
 * gives SOrder and POStyle their starting rows. EnsureBreakDownTables pairs each definition with a
 * fill function, and CreateBreakDownTable runs the two in order. A table that already exists is
 * not touched, so rows edited since then stay as they are.
 */
#include "common/tables/BreakDownTables.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/db/TableRoutines.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"

namespace vyr {

// Needs an open table without these SEQ values, as SEQ is the primary key. Steps of 10 leave gaps:
// a size can be put between 10 and 20 without renumbering.
void AppendSizeOrderRows(Table& table, const std::vector<std::string>& sizes) {
  int seq = 10;
  for (const std::string& size : sizes) {
    table.Append();
    table.FieldByName("SEQ").SetAsInteger(seq);
    table.FieldByName("SizeOrder").SetAsString(size);
    table.Post();
    seq += 10;
  }
}

TableDef SizeOrderTableDef(const std::string& name) {
  TableDef def{name, {}, {}};
  def.Field("SEQ", FieldKind::Integer, 0, true).Field("SizeOrder", FieldKind::String, 5).PrimaryKey("SEQ");
  return def;
}

TableDef POStyleTableDef() {
  TableDef def{"POStyle", {}, {}};
  def.Field("Mode", FieldKind::String, 1, true)
      .Field("SEQ", FieldKind::Integer, 0, true)
      .Field("POStyle_In", FieldKind::String, 30)
      .Field("POStyle_Out", FieldKind::String, 30)
      .PrimaryKey("Mode;SEQ");
  return def;
}

namespace {

// Creates the table and appends its rows in one transaction, so that a
// failure leaves no half-filled table behind.
template <typename FillRows>
void CreateBreakDownTable(const TableDef& def, FillRows fill) {
  const std::shared_ptr<Database> database = FindDatabase(MainDatabaseName());
  // Stands outside the try: if creating fails, there is nothing of ours to delete.
  database->CreateTable(def);
  try {
    Table table(def.Name, MainDatabaseName());
    table.Open();
    fill(table);
  } catch (...) {
    // A half-filled table left here would count as existing at the next call and never be
    // completed. The Table object is already destroyed at this point, as it lives inside the try
    // block.
    database->DeleteTable(def.Name);
    throw;
  }
}

}  // namespace

void EnsureBreakDownTables() {
  // A table that cannot be made is left out; the others are still made.
  const auto ensure = [](const TableDef& def, const std::function<void(Table&)>& fill) {
    try {
      if (!DbTableExists(def.Name)) CreateBreakDownTable(def, fill);
    } catch (const DbError&) {
    }
  };
  ensure(SizeOrderTableDef("SOrder"), [](Table& table) {
    std::vector<std::string> sizes = {"XXS", "XS", "S", "M", "L", "SL", "XL", "XXL"};
    // The eight letter sizes take SEQ 10 to 80, so "1M" gets 90 and "20M" gets 280.
    for (int i = 1; i <= 20; ++i) sizes.push_back(std::to_string(i) + "M");
    AppendSizeOrderRows(table, sizes);
  });
  // Starts without rows.
  ensure(SizeOrderTableDef("SOrder4"), [](Table&) {});
  ensure(POStyleTableDef(), [](Table& table) {
    const auto add = [&table](const char* mode, int seq, const char* in, const char* out) {
      table.Append();
      table.FieldByName("Mode").SetAsString(mode);
      table.FieldByName("SEQ").SetAsInteger(seq);
      table.FieldByName("POStyle_In").SetAsString(in);
      table.FieldByName("POStyle_Out").SetAsString(out);
      table.Post();
    };
    int seq = 10;
    for (const char* po : {"P.O.NO", "P.O.#", "PO NO", "PO #", "PO#", "P.O #", "P.O#", "P.O.", "P.O"}) {
      // Each order number wording maps to itself, whereas the style wordings below all map to
      // "STYLE NO.".
      add("P", seq, po, po);
      seq += 10;
    }
    seq = 10;
    for (const char* style : {"STYLE NO.", "STYLE NO", "STYLE #", "STYLE#"}) {
      add("S", seq, style, "STYLE NO.");
      seq += 10;
    }
  });
}

}  // namespace vyr
