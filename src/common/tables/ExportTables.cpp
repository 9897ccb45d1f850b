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

}  // namespace

void RegisterExportTables(Catalogue& catalogue) { catalogue.Add(AutoNameTable()); }

}  // namespace vyr
