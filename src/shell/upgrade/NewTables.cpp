#include "shell/upgrade/NewTables.h"

#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"

namespace vyr {

namespace {

// The VAN account table as the upgrade first made it; the catalogue's
// definition takes its place once the table is catalogued.
TableDef VanAccountDefinition() {
  TableDef def;
  def.Name = "XFTPID";
  def.Field("VAN", FieldKind::String, 1, true)
      .Field("XMode", FieldKind::String, 8, true)
      .Field("CName", FieldKind::String, 40)
      .Field("LoginID", FieldKind::String, 15)
      .Field("Password", FieldKind::String, 15)
      .Field("SendID", FieldKind::String, 30)
      .Field("RecvID", FieldKind::String, 30)
      .Field("Host", FieldKind::String, 50)
      .Field("Port", FieldKind::Integer)
      .Field("Note", FieldKind::String, 50)
      .PrimaryKey("VAN;XMode");
  return def;
}

bool CreateFromCatalogue(UpgradePass& pass, const char* table, const TableDef* fallback, bool failureCounts) {
  const TableDef* def = TableCatalogue().Find(table);
  if (!def) def = fallback;
  try {
    if (def) pass.Db->CreateTable(*def);
    if (def) return true;
  } catch (const std::exception&) {
  }
  if (failureCounts) pass.Failed = true;
  return false;
}

}  // namespace

bool CreateXFTPIDTable(UpgradePass& pass) {
  const TableDef fallback = VanAccountDefinition();
  return CreateFromCatalogue(pass, "XFTPID", &fallback, true);
}

bool CreateVRDiskTable(UpgradePass& pass) {
  return CreateFromCatalogue(pass, "VRDisk", nullptr, pass.Shared);
}

bool CreateLoginSNoTable(UpgradePass& pass) {
  return CreateFromCatalogue(pass, "LoginSNo", nullptr, pass.Shared);
}

void UpgradeX101ContactColumns(UpgradePass& pass) {
  const auto columns = OpenForProbe(pass, "X101_1");
  if (!columns || columns->size() >= 20) return;
  const FieldDef added[] = {{"TelNo", FieldKind::String, 30, false},
                            {"FaxNo", FieldKind::String, 30, false},
                            {"Contacter", FieldKind::String, 20, false},
                            {"Address", FieldKind::Memo, 0, false}};
  for (const FieldDef& column : added) AddColumnIfMissing(pass, *pass.Db, "X101_1", column);
}

}  // namespace vyr
