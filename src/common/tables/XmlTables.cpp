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
      .Field("Level4", K::String, 60);
  return def;
}

TableDef XNoMap2Table() {
  TableDef def;
  def.Name = "XNoMap2";
  def.Field("Mode", K::String, 4)
      .Field("VYRNo", K::Integer)
      .Field("CName", K::String, 60)
      .Field("LogicalCheck", K::Boolean)
      .Field("FNo", K::String, 10)
      .Field("DType", K::String, 10)
      .Field("MutiLine", K::Boolean)
      .Field("IsM", K::Boolean)
      .Field("NOs", K::Integer)
      .Field("ANo1", K::String, 20)
      .Field("ANo2", K::String, 20)
      .Field("ANo3", K::String, 20)
      .Field("ANo4", K::String, 20)
      .Field("ANo5", K::String, 20)
      .Field("StartPos", K::Integer)
      .Field("DataLen", K::Integer)
      .Index("ByModeNo", "Mode;VYRNo");
  return def;
}

}  // namespace

void RegisterXmlTables(Catalogue& catalogue) {
  catalogue.Add(XMLAppTable());
  catalogue.Add(XNoMap2Table());
}

}  // namespace vyr
