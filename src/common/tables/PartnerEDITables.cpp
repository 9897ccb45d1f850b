#include "common/tables/PartnerEDITables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

TableDef EDIConversionTableDef(const char* name) {
  using K = FieldKind;
  TableDef table{name, {}, {}};
  table.Field("SerialNo", K::Integer, 0, true)
      .Field("Mark", K::String, 4, true)
      .Field("Mode", K::String, 1, true)
      .Field("Description", K::String, 60)
      .Field("Shape", K::String, 1, true)
      .Field("FixStr", K::String, 20)
      .Field("EntryNo", K::Integer)
      .Field("MinLen", K::Integer)
      .Field("MaxLen", K::Integer)
      .Field("IsLoop", K::String, 1)
      .Field("IntLen", K::Integer)
      .Field("DecLen", K::Integer)
      .Field("LookupDB", K::String, 25)
      .Field("LookupKey", K::String, 25)
      .Field("ResultField", K::String, 25)
      .Field("ReadSPos", K::Integer)
      .Field("ReadLen", K::Integer)
      .Field("Format", K::String, 40)
      .PrimaryKey("SerialNo");
  return table;
}

void RegisterPartnerEDITables(Catalogue& catalogue) {
  for (const char* name : kEDIConversionTables) catalogue.Add(EDIConversionTableDef(name));
  // CDate is the day of a daily serial; the running serial of a table sits
  // on one fixed early date, since the shared engine refuses a zero date.
  TableDef serials{kEDISerialTable, {}, {}};
  serials.Field("CDate", FieldKind::Date, 0, true)
      .Field("DBName", FieldKind::String, 25, true)
      .Field("SNo", FieldKind::Integer)
      .PrimaryKey("CDate;DBName");
  catalogue.Add(serials);
}

}  // namespace vyr
