#include "common/tables/ExportDBaseTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

// One row per target field of a format (Code), in SEQ order. The item
// formats take shorter sources and add the precision and the clearing key.
TableDef FormatTable(const char* name, int dataFromSize, bool items) {
  TableDef def;
  def.Name = name;
  def.Field("Code", K::String, 8)
      .Field("SEQ", K::SmallInt)
      .Field("DataType", K::String, 1)
      .Field("DataFrom", K::String, dataFromSize)
      .Field("Condition", K::String, 1)
      .Field("Line", K::SmallInt)
      .Field("StartPos", K::SmallInt)
      .Field("DataLen", K::SmallInt)
      .Field("ShowName", K::String, 20)
      .Field("FieldName", K::String, 25)
      .Field("FieldType", K::String, 1)
      .Field("FieldLength", K::SmallInt)
      .Field("Key", K::Boolean)
      .Field("Note", K::String, 30);
  if (items) def.Field("Precision", K::SmallInt).Field("DelKey", K::String, 1);
  def.PrimaryKey("Code;SEQ");
  return def;
}

}  // namespace

void RegisterExportDBaseTables(Catalogue& catalogue) {
  catalogue.Add(FormatTable("JRWForm", 30, false));
  catalogue.Add(FormatTable("JRWBody", 25, true));
}

}  // namespace vyr
