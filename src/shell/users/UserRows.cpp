/*
 * Looks up accounts in the user table and holds the table that ties each right's column to its
 * caption, starting value and program-wide flag. The locating functions leave the caller's open
 * table on the row they found, so fields, such as the password through StoredPassword, are read
 * from that cursor afterwards. CountUserRows runs its own query and moves no caller's cursor.
 */
#include "shell/users/UserRows.h"

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace vyr {

// The size is repeated in the header's declaration. An entry removed without changing both still
// compiles and leaves a last entry with null pointers.
const std::array<UserRight, 16> kUserRights = {{
    {"Supervisor", "為最高管理員", false, &GlobalState::Supervisor},
    {"CanUpdate", "可修改資料", true, &GlobalState::CanUpdate},
    {"CanUpdateEDI", "可修改已報關資料", false, &GlobalState::CanUpdateEDI},
    {"CanDelete", "可刪除資料檔", true, &GlobalState::CanDelete},
    {"CanAgent", "可修改他人資料", false, &GlobalState::CanAgent},
    {"CanDBMgr", "可管理資料庫", false, &GlobalState::CanDBMgr},
    {"CanDBase", "可更改資料庫", true, &GlobalState::CanDBase},
    {"CanTable", "可更改主表格檔", false, &GlobalState::CanTable},
    {"CanLIB", "可更改副表格檔", false, &GlobalState::CanLIB},
    {"CanDTX", "可更改匯出匯入設定", true, &GlobalState::CanDTX},
    {"CanPrint", "可列印資料", true, &GlobalState::CanPrint},
    {"CanPrintDB", "可列印資料庫資料", true, &GlobalState::CanPrintDB},
    {"CanEDI", "可傳送報關資料", false, &GlobalState::CanEDI},
    {"CanExport", "可匯出資料", true, &GlobalState::CanExport},
    {"CanImport", "可匯入資料", true, &GlobalState::CanImport},
    {"CanHelp", "可更改說明檔", false, &GlobalState::CanHelp},
}};

bool LocateUserRow(Table& users, const std::string& id, const std::string* vanId) {
  if (vanId == nullptr) return users.Locate("ID", {Variant(id)});
  if (!users.FindField("VANID")) return false;
  // The pair is compared row by row, as exact text. A failed search leaves the cursor past the
  // last row.
  for (users.First(); !users.Eof(); users.Next()) {
    if (users.FieldByName("ID").AsString() == id && users.FieldByName("VANID").AsString() == *vanId)
      return true;
  }
  return false;
}

bool LocateUserRowAnyVan(Table& users, const std::string& id) {
  if (Global.VYRPSWHasVanId && LocateUserRow(users, id, &Global.VANID)) return true;
  return LocateUserRow(users, id);
}

std::string StoredPassword(DataSet& users) {
  try {
    return users.FieldByName("Password").AsString();
  } catch (const DbError&) {
    // A caller cannot tell a failed read from a row without a password.
    return {};
  }
}

int CountUserRows(const std::string& id) {
  try {
    Query rows(MainDatabaseName());
    rows.SetSQL("Select * from `VYRPSW` Where (`ID` = :ID)");
    // The id is bound as a parameter, so quotes in it cannot alter the statement.
    rows.ParamByName("ID").SetAsString(id);
    rows.Open();
    return rows.RecordCount();
  } catch (const DbError&) {
    return 0;
  }
}

}  // namespace vyr
