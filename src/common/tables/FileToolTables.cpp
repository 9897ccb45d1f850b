#include "common/tables/FileToolTables.h"

#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace vyr {

namespace {

using K = FieldKind;

// One row per mapped header entry (Type "E") or body column (the body's
// letter), per IE type of the user; one source may feed several targets.
TableDef DataToolTable() {
  TableDef def;
  def.Name = "DataTool";
  def.Field("IEType", K::String, 1)
      .Field("Type", K::String, 1)
      .Field("SrcNo", K::Integer)
      .Field("ObjNo", K::Integer)
      .PrimaryKey("IEType;Type;SrcNo;ObjNo");
  return def;
}

// ItemDBD holds the full paths of the files to merge, one a line; the four
// flags are "Y" or "N".
TableDef MergeDBDTable() {
  TableDef def;
  def.Name = "MergeDBD";
  def.Field("Code", K::String, 8, true)
      .Field("Description", K::String, 40)
      .Field("EntryDBD", K::String, 128)
      .Field("NewDBD", K::String, 128)
      .Field("ItemDBD", K::Memo)
      .Field("Entry", K::String, 1)
      .Field("Mark", K::String, 1)
      .Field("Item", K::String, 1)
      .Field("Pakg", K::String, 1)
      .Field("Note", K::String, 128)
      .PrimaryKey("Code");
  return def;
}

// The settings ("00" to "05", SEQ 0, the value in Note) and the field pairs
// ("BB": source field and header entry) of the transfer of table rows into
// data-file header fields, all under Code "VYR".
TableDef DBaseDBDTable() {
  TableDef def;
  def.Name = "DBaseDBD";
  def.Field("Code", K::String, 10, true)
      .Field("Mode", K::String, 2, true)
      .Field("SEQ", K::Integer, 0, true)
      .Field("Note", K::String, 255)
      .Field("FieldName", K::String, 64)
      .Field("EntryNo", K::Integer)
      .PrimaryKey("Code;Mode;SEQ");
  return def;
}

}  // namespace

void RegisterFileToolTables(Catalogue& catalogue) {
  catalogue.Add(DataToolTable());
  catalogue.Add(MergeDBDTable());
  catalogue.Add(DBaseDBDTable());
}

void CarryOverMoveData(const std::string& databaseName) {
  try {
    if (!FindDatabase(databaseName)->TableExists("MoveData")) return;
    Query old(databaseName);
    old.SetSQL("Select `Type`, `SrcNo`, `ObjNo` From `MoveData`");
    old.Open();
    for (const char* ieType : {"I", "E"}) {
      for (old.First(); !old.Eof(); old.Next()) {
        try {
          Query insert(databaseName);
          insert.SetSQL(
              "Insert Into `DataTool` (`IEType`, `Type`, `SrcNo`, `ObjNo`) Values (:ie, :type, :src, :obj)");
          insert.ParamByName("ie").SetAsString(ieType);
          insert.ParamByName("type").SetAsString(old.FieldByName("Type").AsString());
          insert.ParamByName("src").SetValue(old.FieldByName("SrcNo").Value());
          insert.ParamByName("obj").SetValue(old.FieldByName("ObjNo").Value());
          insert.ExecSQL();
        } catch (const DbError&) {
          // A row already there (the same four values) is passed over.
        }
      }
    }
  } catch (const DbError&) {
  }
}

}  // namespace vyr
