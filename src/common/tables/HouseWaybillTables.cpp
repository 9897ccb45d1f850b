#include "common/tables/HouseWaybillTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterHouseWaybillTables(Catalogue& catalogue) {
  // Numbers of 1000 and above are header entries, smaller ones body fields.
  TableDef hawb{"HAWB", {}, {}};
  hawb.Field("SrcEntryNo", FieldKind::Integer, 0, true)
      .Field("ObjItemNo", FieldKind::Integer, 0, true)
      .PrimaryKey("SrcEntryNo;ObjItemNo");
  catalogue.Add(hawb);
}

}  // namespace vyr
