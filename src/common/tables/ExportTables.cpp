#include "common/tables/ExportTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

TableDef AutoNameTable() {
  TableDef def;
  def.Name = "AutoName";
  def.Field("CName", FieldKind::String, 255).Index("ByCName", "CName");
  return def;
}

// The user-defined text export formats: one catalogue row per format. DTXName
// holds "FlatFile" for an interface-file format, the name of a conversion
// table, or the option string of a text format.
TableDef ExportFormatTable() {
  TableDef def;
  def.Name = "ExpMsg";
  def.Field("Code", FieldKind::String, 6, true)
      .Field("CName", FieldKind::String, 40)
      .Field("Kind", FieldKind::String, 4)
      // Wide enough for a Linux folder or a conversion table's path in full.
      .Field("FilePath", FieldKind::String, 255)
      .Field("FileSpec", FieldKind::String, 30)
      .Field("DTXName", FieldKind::String, 255)
      .PrimaryKey("Code");
  return def;
}

// The field rows of the text export formats, walked in key order.
TableDef ExportFieldTable() {
  TableDef def;
  def.Name = "ExpApp";
  def.Field("Code", FieldKind::String, 6, true)
      // A blank record label is common: the column is not required.
      .Field("RecName", FieldKind::String, 2)
      .Field("SEQ", FieldKind::SmallInt, 0, true)
      .Field("CName", FieldKind::String, 30, true)
      .Field("Length", FieldKind::SmallInt)
      .Field("Attribute", FieldKind::String, 1)
      .Field("FixString", FieldKind::String, 40)
      .Field("Type", FieldKind::String, 1)
      .Field("FieldNo", FieldKind::Integer)
      .Field("LineNo", FieldKind::SmallInt)
      .Field("StartPos", FieldKind::SmallInt)
      .Field("Width", FieldKind::SmallInt)
      .Field("Part", FieldKind::String, 1)
      .Field("Dec", FieldKind::SmallInt)
      .PrimaryKey("Code;RecName;SEQ;CName");
  return def;
}

// The batch export's output specifications: a name pattern, a folder, the
// kind of output, the form and the Excel template; rows sharing a TeamStr
// are exported together.
TableDef FileSpecTable() {
  TableDef def;
  def.Name = "FileSpec";
  def.Field("Code", FieldKind::String, 40, true)
      .Field("FileSpec", FieldKind::String, 128)
      // Wide enough for a Linux folder: a folder cut to the old 64 bytes
      // would send the outputs somewhere else, or nowhere.
      .Field("FilePath", FieldKind::String, 255)
      .Field("FileType", FieldKind::String, 40)
      .Field("FormName", FieldKind::String, 40)
      .Field("Mode", FieldKind::String, 1)
      .Field("IncludeImage", FieldKind::String, 1)
      .Field("ExcelName", FieldKind::String, 40)
      .Field("TeamStr", FieldKind::String, 2)
      .PrimaryKey("Code");
  return def;
}

}  // namespace

void RegisterExportTables(Catalogue& catalogue) {
  catalogue.Add(AutoNameTable());
  catalogue.Add(ExportFormatTable());
  catalogue.Add(ExportFieldTable());
  catalogue.Add(FileSpecTable());
}

}  // namespace vyr
