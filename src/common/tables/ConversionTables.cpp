/*
 * Defines three unit tables, each keyed by the unit looked up, so a unit has at most one row and
 * one result.
 */
#include "common/tables/ConversionTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterConversionTables(Catalogue& catalogue) {
  TableDef qty2NetW{"Qty2NetW", {}, {}};
  qty2NetW.Field("QtyUnit", FieldKind::String, 8, true)
      .Field("Weight", FieldKind::Float)
      .Field("Note", FieldKind::String, 20)
      .PrimaryKey("QtyUnit");
  catalogue.Add(qty2NetW);

  TableDef complex{"Complex", {}, {}};
  // Unit holds six characters here, while QtyUnit and OLDUNIT in the other two tables hold eight.
  complex.Field("Unit", FieldKind::String, 6, true)
      .Field("CUnit", FieldKind::String, 6)
      .Field("Note", FieldKind::String, 30)
      .PrimaryKey("Unit");
  catalogue.Add(complex);

  TableDef unit{"Unit", {}, {}};
  unit.Field("OLDUNIT", FieldKind::String, 8, true)
      .Field("NEWUNIT", FieldKind::String, 8)
      .Field("Note", FieldKind::String, 30)
      .PrimaryKey("OLDUNIT");
  catalogue.Add(unit);
}

}  // namespace vyr
