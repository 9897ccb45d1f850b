/*
 * Creates single tables from their catalogue definitions and adds late columns to X101_1. The
 * create functions share one helper and differ in the table name and in whether a failure counts
 * against the pass.
 */
#include "shell/upgrade/NewTables.h"

#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"

namespace vyr {

namespace {

bool CreateFromCatalogue(UpgradePass& pass, const char* table, bool failureCounts) {
  const TableDef* def = TableCatalogue().Find(table);
  try {
    if (def) pass.Db->CreateTable(*def);
    if (def) return true;
  } catch (const std::exception&) {
  }
  // Reached both when the catalogue has no such table and when the creation threw, so the two
  // cases are reported alike.
  if (failureCounts) pass.Failed = true;
  return false;
}

}  // namespace

bool CreateXFTPIDTable(UpgradePass& pass) { return CreateFromCatalogue(pass, "XFTPID", true); }

bool CreateVRDiskTable(UpgradePass& pass) { return CreateFromCatalogue(pass, "VRDisk", pass.Shared); }

bool CreateLoginSNoTable(UpgradePass& pass) { return CreateFromCatalogue(pass, "LoginSNo", pass.Shared); }

void CreateCustomsReplyTables(UpgradePass& pass) {
  for (const char* table : {"EDIH5204", "EDIB5204", "MH5110", "MB5110"})
    if (!pass.Db->TableExists(table)) CreateFromCatalogue(pass, table, false);
}

void UpgradeX101ContactColumns(UpgradePass& pass) {
  const auto columns = OpenForProbe(pass, "X101_1");
  // The column count alone decides: 19 columns lead to the four additions, 20 do not, whatever the
  // columns are called.
  if (!columns || columns->size() >= 20) return;
  const FieldDef added[] = {{"TelNo", FieldKind::String, 30, false},
                            {"FaxNo", FieldKind::String, 30, false},
                            {"Contacter", FieldKind::String, 20, false},
                            {"Address", FieldKind::Memo, 0, false}};
  for (const FieldDef& column : added) AddColumnIfMissing(pass, *pass.Db, "X101_1", column);
}

}  // namespace vyr
