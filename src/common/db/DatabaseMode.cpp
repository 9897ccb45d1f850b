/*
 * Derives the program's database mode from the engine of an alias and counts rows of tables and
 * queries. The alias is first turned into a driver name, the name into a mode, and
 * DetectDatabaseMode stores the result in Global.DatabaseMode.
 */
#include "common/db/DatabaseMode.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

std::string AliasDriverName(const std::string& aliasName, bool& found) {
  DatabaseParams params;
  found = FindDatabaseAlias(aliasName, params);
  // found tells a missing alias from a known one, and the callers must look at it before using the
  // name.
  if (!found) return {};
  switch (params.Engine) {
    case DatabaseParams::EngineKind::MariaDB: return "MariaDB";
    case DatabaseParams::EngineKind::Odbc: return "SQL Server";
    case DatabaseParams::EngineKind::SQLite: break;
  }
  return "STANDARD";
}

// The comparison ignores case. The name "SQL Server" fits neither known group, so such an alias is
// warned about and gets mode 2, unless it is the EDI reader's.
int DatabaseModeOfDriver(const std::string& aliasName, const std::string& driverName) {
  const std::string upper = Big5UpperCase(driverName);
  if (upper == "STANDARD") return 2;
  if (upper.find("MYSQL") != std::string::npos || upper.find("MARIADB") != std::string::npos) return 1;
  if (SameName(aliasName, kEdiReaderAlias)) return 0;
  ShowMessageBox("VYR 別名的設定值不是 Paradox 或 MySQL !\r\n目前的設定是 ["_b5 + driverName + "]。"_b5 +
                     "\r\n\r\n" + "將以 Paradox 的方式執行。"_b5,
                 mtWarning, mbOK);
  return 2;
}

int DetectDatabaseMode(const std::string& aliasName) {
  bool found = false;
  const std::string driver = AliasDriverName(aliasName, found);
  if (found) {
    Global.DatabaseMode = DatabaseModeOfDriver(aliasName, driver);
  } else if (SameName(aliasName, kEdiReaderAlias)) {
    // Set without a message, unlike the branch below.
    Global.DatabaseMode = 0;
  } else {
    ShowMessageBox("找不到 VYR 別名的設定值 !\r\n以 Paradox 的方式執行。"_b5, mtWarning, mbOK);
    Global.DatabaseMode = 2;
  }
  return Global.DatabaseMode;
}

int TableRecordCount(const std::string& databaseName, const std::string& tableName) {
  const std::string table = BaseTableName(tableName);
  // The name becomes part of the SQL text, so one that is no valid identifier counts as 0 rows
  // before any query is built.
  if (!IsValidIdentifier(table)) return 0;
  try {
    Query query(databaseName);
    query.SetSQL("Select Count(*) as CNT from `" + table + "`");
    query.Open();
    return static_cast<int>(query.FieldByName("CNT").AsInteger());
  } catch (const DbError&) {
    return 0;
  }
}

int QueryRecordCount(DataSet& query) {
  // The layer reads every row of an open result before it counts, so the
  // count of an open query is exact in both modes and the position stays.
  if (query.Active()) return query.RecordCount();
  query.Open();
  const int count = query.RecordCount();
  // Leaves the query closed, as it was found.
  query.Close();
  return count;
}

}  // namespace vyr
