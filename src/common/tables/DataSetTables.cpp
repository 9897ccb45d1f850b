#include "common/tables/DataSetTables.h"

#include "common/messages/ETradeMessageNo.h"
#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterDataSetTables(Catalogue& catalogue) {
  TableDef eTradeNo;
  eTradeNo.Name = kETradeNoTable;
  // One row per day: the area letter of its numbers and the last number issued.
  eTradeNo.Field("Area", FieldKind::String, 1)
      .Field("CDate", FieldKind::Date, 0, true)
      .Field("No", FieldKind::Integer)
      .PrimaryKey("CDate");
  catalogue.Add(eTradeNo);

  TableDef dxMsgNo;
  dxMsgNo.Name = kDXMsgNoTable;
  // The file numbers of single-window sends: one row per day, its area digit
  // carried from the last day, and the last number issued.
  dxMsgNo.Field("CDate", FieldKind::Date, 0, true)
      .Field("Area", FieldKind::Integer)
      .Field("No", FieldKind::Integer)
      .PrimaryKey("CDate");
  catalogue.Add(dxMsgNo);
}

}  // namespace vyr
