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

}  // namespace

void RegisterUpgradeTables(Catalogue& catalogue) {
  catalogue.Add(NetworkDriveTable());
  catalogue.Add(LoginSerialTable());
}

}  // namespace vyr
