#include "common/tables/UpgradeTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

TableDef NetworkDriveTable() {
  TableDef def;
  def.Name = "VRDisk";
  def.Field("Disk", FieldKind::String, 1, true)
      .Field("Path", FieldKind::String, 64, true)
      .Field("UserName", FieldKind::String, 20)
      .Field("Password", FieldKind::String, 20)
      .PrimaryKey("Disk");
  return def;
}

TableDef LoginSerialTable() {
  TableDef def;
  def.Name = "LoginSNo";
  def.Field("CDate", FieldKind::Date, 0, true)
      .Field("SYSCode", FieldKind::String, 10, true)
      .Field("SerialNo", FieldKind::String, 13, true)
      .Field("OPName", FieldKind::String, 10, true)
      .Field("Times", FieldKind::Integer)
      .Field("Note", FieldKind::String, 40)
      .PrimaryKey("CDate;SYSCode;SerialNo;OPName");
  return def;
}

// When each code table last took an update package's rows (by its name in
// capitals): the update list offers a table package only when it is newer.
TableDef CodeTableDatesTable() {
  TableDef def;
  def.Name = "CodeTableDates";
  def.Field("TableName", FieldKind::String, 32, true)
      .Field("Refreshed", FieldKind::DateTime)
      .PrimaryKey("TableName");
  return def;
}

}  // namespace

void RegisterUpgradeTables(Catalogue& catalogue) {
  catalogue.Add(NetworkDriveTable());
  catalogue.Add(LoginSerialTable());
  catalogue.Add(CodeTableDatesTable());
}

}  // namespace vyr
