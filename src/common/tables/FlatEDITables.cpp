/*
 * Defines EDIApp, EDIMsg and EDIError and adds them to the catalogue. EDINo, six characters in
 * both, ties the layout rows of EDIApp to their message in EDIMsg, so a change of its width has to
 * be made in both; EDIError stands alone under its own code.
 */
#include "common/tables/FlatEDITables.h"

#include <string>

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

TableDef LayoutTable() {
  TableDef def;
  def.Name = "EDIApp";
  // A layout row is found by all three key parts: SEQ 1 may occur under several RecName values of
  // one EDINo, but only once under each.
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
  // One row per EDINo; SEQ is outside the key, so two messages may carry the same number.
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

}  // namespace

void RegisterFlatEDITables(Catalogue& catalogue) {
  catalogue.Add(LayoutTable());
  catalogue.Add(MessageTable());
  catalogue.Add(RuleTextTable());
}

}  // namespace vyr
