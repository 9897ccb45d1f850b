#include "common/tables/EnvironmentTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

TableDef UserTable() {
  TableDef def;
  def.Name = "VYRPSW";
  def.Field("ID", FieldKind::String, 20, true)
      .Field("OPName", FieldKind::String, 20)
      // Wide enough for a salted password hash in its text form.
      .Field("Password", FieldKind::String, 128);
  for (const char* right : {"Supervisor", "CanUpdate", "CanUpdateEDI", "CanDelete", "CanAgent", "CanDBMgr",
                            "CanDBase", "CanTable", "CanLIB", "CanDTX", "CanPrint", "CanPrintDB", "CanEDI",
                            "CanExport", "CanImport", "CanHelp"})
    def.Field(right, FieldKind::Boolean);
  def.Field("Note", FieldKind::String, 60)
      .Field("Option", FieldKind::Memo)
      .Field("ATeam", FieldKind::String, 4)
      .Field("TeamStr", FieldKind::String, 26)
      .Field("SetDate", FieldKind::Date)
      .Field("LastDate", FieldKind::Date)
      .Field("Days", FieldKind::Integer)
      .Field("VANID", FieldKind::String, 20)
      .Field("DeclCode", FieldKind::String, 10)
      .Field("SNo", FieldKind::String, 10)
      .Field("DeclYear", FieldKind::String, 4)
      .PrimaryKey("ID");
  return def;
}

TableDef VanAccountTable() {
  TableDef def;
  def.Name = "XFTPID";
  def.Field("LoginID", FieldKind::String, 20)
      .Field("Password", FieldKind::String, 40)
      .Field("SendID", FieldKind::String, 20)
      .Field("RecvID", FieldKind::String, 20)
      .Field("Host", FieldKind::String, 80)
      .Field("Port", FieldKind::Integer)
      .Field("VAN", FieldKind::String, 2)
      .Field("XMode", FieldKind::String, 10)
      .Field("CName", FieldKind::String, 60);
  return def;
}

TableDef CompanyTable() {
  TableDef def;
  def.Name = "Company";
  def.Field("Name", FieldKind::String, 80)
      .Field("ShortName", FieldKind::String, 20)
      .Field("EDIPath", FieldKind::String, 255)
      .Field("BrokerBox", FieldKind::String, 20)
      .Field("CName", FieldKind::String, 60)
      .Field("BusinessID", FieldKind::String, 10);
  return def;
}

}  // namespace

void RegisterEnvironmentTables(Catalogue& catalogue) {
  catalogue.Add(UserTable());
  catalogue.Add(VanAccountTable());
  catalogue.Add(CompanyTable());
}

}  // namespace vyr
