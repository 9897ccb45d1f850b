#include "common/tables/XmlTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

TableDef XMLAppTable() {
  TableDef def;
  def.Name = "XMLApp";
  def.Field("Mode", K::String, 10)
      .Field("ObjName", K::String, 40)
      .Field("Level1", K::String, 60)
      .Field("Level2", K::String, 60)
      .Field("Level3", K::String, 60)
      .Field("Level4", K::String, 60)
      // 0 marks the row whose Level1 is the kind's root element.
      .Field("SEQ", K::SmallInt);
  return def;
}

// One row per field of a message kind: where its value lies in the data file
// and how it is checked. Mode and VYRNo name the row.
TableDef XNoMap2Table() {
  TableDef def;
  def.Name = "XNoMap2";
  def.Field("Mode", K::String, 4)
      .Field("VYRNo", K::SmallInt, 0, true)
      .Field("ItemNo", K::SmallInt)
      .Field("CName", K::String, 60)
      .Field("EName", K::String, 60)
      .Field("LogicalCheck", K::Boolean)
      .Field("FNo", K::String, 10)
      .Field("StartPos", K::SmallInt)
      .Field("DataLen", K::SmallInt)
      .Field("DType", K::String, 1)
      .Field("Format", K::String, 16)
      .Field("MinLen", K::SmallInt)
      .Field("MaxLen", K::SmallInt)
      .Field("MutiLine", K::Boolean)
      .Field("IsM", K::Boolean)
      .Field("NOs", K::SmallInt)
      .Field("ANo1", K::String, 10)
      .Field("ANo2", K::String, 10)
      .Field("ANo3", K::String, 10)
      .Field("ANo4", K::String, 10)
      .Field("ANo5", K::String, 10)
      .Index("ByModeNo", "Mode;VYRNo");
  return def;
}

}  // namespace

void RegisterXmlTables(Catalogue& catalogue) {
  catalogue.Add(XMLAppTable());
  catalogue.Add(XNoMap2Table());
}

}  // namespace vyr
