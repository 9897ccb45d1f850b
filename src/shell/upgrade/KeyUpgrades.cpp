/*
 * Widens a primary key by changing the stored definition in memory and rebuilding the table with
 * its rows under it. The two upgrades at the end only supply a table with its old and new field
 * lists.
 */
#include "shell/upgrade/KeyUpgrades.h"

#include "platform/db/Database.h"
#include "shell/upgrade/TableSwap.h"

namespace vyr {

namespace {

bool SameFieldList(const std::string& a, const std::string& b) {
  const std::vector<std::string> left = SplitFieldList(a);
  const std::vector<std::string> right = SplitFieldList(b);
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i)
    if (!SameName(left[i], right[i])) return false;
  return true;
}

}  // namespace

void UpgradeTableKey(UpgradePass& pass, const std::string& table, const std::string& oldKey,
                     const std::string& newKey) {
  try {
    // A missing table is no failure and leaves Failed as it was.
    if (!pass.Db->TableExists(table)) return;
    TableDef def = StoredDefinition(*pass.Db, table);
    // The primary index comes first, as the index list of the original
    // engine gave it.
    for (const IndexDef& index : def.Indexes) {
      // The first index matching either list decides. A key already in the new form returns here,
      // so a repeated call changes nothing; an old list on a secondary index ends the search
      // without a rebuild.
      if (SameFieldList(index.Fields, newKey)) return;
      if (!SameFieldList(index.Fields, oldKey)) continue;
      if (!index.Primary) return;
      for (IndexDef& primary : def.Indexes)
        if (primary.Primary) primary.Fields = newKey;
      // Key fields may hold no Null.
      for (const std::string& name : SplitFieldList(newKey))
        for (FieldDef& field : def.Fields)
          if (SameName(field.Name, name)) field.Required = true;
      RebuildTableKeepingRows(*pass.Db, table, def);
      return;
    }
  } catch (const std::exception&) {
    pass.Failed = true;
  }
}

void UpgradeCCCodeKey(UpgradePass& pass) { UpgradeTableKey(pass, "CCCode", "CCCode", "CCCode;StartDate"); }

void UpgradeXFTPIDKey(UpgradePass& pass) { UpgradeTableKey(pass, "XFTPID", "VAN;XMode", "VAN;XMode;CName"); }

}  // namespace vyr
