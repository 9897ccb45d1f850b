#include "common/tables/FlatEDITables.h"

#include <string>

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

TableDef LayoutTable() {
  TableDef def;
  def.Name = "EDIApp";
  def.Field("EDINo", K::String, 6, true)
      // Record names may be blank, as in the export layouts.
      .Field("RecName", K::String, 2)
      .Field("SEQ", K::SmallInt, 0, true)
      .Field("EName", K::String, 30)
      .Field("CName", K::String, 30)
      .Field("Length", K::SmallInt)
      .Field("Attribute", K::String, 1)
      .Field("FixString", K::String, 6)
      .Field("Type", K::String, 1)
      .Field("FieldNo", K::Integer)
      .Field("LineNo", K::SmallInt)
      .Field("StartPos", K::SmallInt)
      .Field("Width", K::SmallInt)
      .Field("Part", K::String, 1)
      .Field("LogicalCheck", K::String, 8)
      .PrimaryKey("EDINo;RecName;SEQ");
  return def;
}

TableDef MessageTable() {
  TableDef def;
  def.Name = "EDIMsg";
  def.Field("EDINo", K::String, 6, true)
      .Field("CName", K::String, 40)
      .Field("SEQ", K::SmallInt)
      .Field("Mode", K::String, 1)
      .Field("Reference", K::String, 1)
      .PrimaryKey("EDINo");
  return def;
}

TableDef RuleTextTable() {
  TableDef def;
  def.Name = "EDIError";
  def.Field("Code", K::String, 8, true)
      .Field("Item", K::String, 40)
      .Field("Description", K::String, 255)
      .PrimaryKey("Code");
  return def;
}

// A customs code list: Code and its names.
TableDef CodeList(const std::string& name, int codeWidth) {
  TableDef def;
  def.Name = name;
  def.Field("Code", K::String, codeWidth, true)
      .Field("CName", K::String, 60)
      .Field("EName", K::String, 60)
      .PrimaryKey("Code");
  return def;
}

// The code widths customs gives its lists: offices and kinds 2, units and
// currencies 3, airline prefixes 3, storage places 10; the others 10.
int CodeWidth(int n) {
  switch (n) {
    case 1:
    case 2:
    case 47: return 2;
    case 6:
    case 27:
    case 28: return 3;
    default: return 10;
  }
}

}  // namespace

void RegisterFlatEDITables(Catalogue& catalogue) {
  catalogue.Add(LayoutTable());
  catalogue.Add(MessageTable());
  catalogue.Add(RuleTextTable());
  for (int n = 1; n <= 50; ++n) {
    if (n == 3) continue;
    const std::string name = std::string("VYR") + (n < 10 ? "0" : "") + std::to_string(n);
    TableDef def = CodeList(name, CodeWidth(n));
    if (n == 28) def.Field("IATA", K::String, 3);
    if (n == 43) def.Field("BrokerCode", K::String, 2);
    catalogue.Add(def);
  }
  for (const char* paired : {"VYR0242", "VYR03"}) {
    TableDef def;
    def.Name = paired;
    def.Field("IEType", K::String, 1, true)
        .Field("Code", K::String, 2, true)
        .Field("CName", K::String, 60)
        .PrimaryKey("IEType;Code");
    catalogue.Add(def);
  }
  catalogue.Add(CodeList("VYR2930", 10));
  catalogue.Add(CodeList("Port", 5));
  catalogue.Add(CodeList("VCode", 10));
  catalogue.Add(CodeList("SubBank", 10));
  TableDef bank;
  bank.Name = "Bank";
  bank.Field("BankCode", K::String, 10, true).Field("CName", K::String, 60).PrimaryKey("BankCode");
  catalogue.Add(bank);
}

}  // namespace vyr
