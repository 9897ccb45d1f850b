#include "common/tables/NumberingTables.h"

#include <string>

#include "platform/db/Catalogue.h"

namespace vyr {

void RegisterNumberingTables(Catalogue& catalogue) {
  // Application numbers: the last number issued in each calendar year.
  TableDef application{"X2SP_No", {}, {}};
  application.Field("Year", FieldKind::Integer, 0, true).Field("No", FieldKind::Integer).PrimaryKey("Year");
  catalogue.Add(application);

  // Serial numbers: Kind "0" defines a mode (SNo the digit count), Kind "1"
  // counts per mode and formatted date (SNo the last number issued). The
  // fixed texts and the date part may be empty, so they form a unique index
  // rather than a key (key columns must hold a value); the counter rows are
  // written with empty texts, never Null, so the index keeps them unique.
  TableDef serial{"VYRSNo", {}, {}};
  serial.Field("Kind", FieldKind::String, 1, true)
      .Field("Mode", FieldKind::String, 20, true)
      .Field("FixStr1", FieldKind::String, 20)
      .Field("DateStr", FieldKind::String, 20)
      .Field("FixStr2", FieldKind::String, 20)
      .Field("SNo", FieldKind::Integer)
      .Index("SNoKey", "Kind;Mode;FixStr1;DateStr;FixStr2", false, false, true);
  catalogue.Add(serial);

  // Air-freight rates per destination airport and commodity item.
  TableDef iata{"IATARate", {}, {}};
  iata.Field("DEST", FieldKind::String, 3, true)
      .Field("ItemNo", FieldKind::String, 10, true)
      .Field("MinCharge", FieldKind::Float)
      .Field("Normal", FieldKind::Float);
  for (int k = 1; k <= 8; ++k) iata.Field("Weight" + std::to_string(k), FieldKind::Float);
  for (int k = 1; k <= 8; ++k) iata.Field("Charge" + std::to_string(k), FieldKind::Float);
  iata.PrimaryKey("DEST;ItemNo");
  catalogue.Add(iata);

  // Second storage places by the first four characters of a declaration number.
  TableDef places{"VYR43L2", {}, {}};
  places.Field("CU1", FieldKind::String, 2, true)
      .Field("CU2", FieldKind::String, 2, true)
      .Field("Code", FieldKind::String, 10)
      .PrimaryKey("CU1;CU2");
  catalogue.Add(places);
}

}  // namespace vyr
