#include "common/tables/HolidayTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterHolidayTables(Catalogue& catalogue) {
  // One row per holiday, in date order: the last row is the latest listed day.
  TableDef holiday{"Holiday", {}, {}};
  holiday.Field("CDate", FieldKind::Date, 0, true).PrimaryKey("CDate");
  catalogue.Add(holiday);
}

}  // namespace vyr
