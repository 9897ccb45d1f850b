// The login of a database export into an SQL Server target: the account
// remembered for the run (the settings ToMSSQLUserName and ToMSSQLPassword,
// the latter a secret), the alias's own user, the login dialog when either
// is missing, and remembering a login that connected, in the owner-only
// secret store only.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

// What the login dialog answers; the caller fills Database and User.
struct DbExportLoginAnswer {
  std::string CaptionSuffix;  // " (匯出表頭尾資料)" or " (匯出表身資料)"
  std::string Database;
  std::string User;
  std::string Password;
  bool Remember = true;
};

struct DbExportLoginHooks {
  // Asks for the account; false when the user gave up. Not installed: no
  // login is asked, the format is not exported.
  std::function<bool(DbExportLoginAnswer& answer)> AskLogin;
};
template <>
HookSet<DbExportLoginHooks>& HooksOf<DbExportLoginHooks>();

// The account memory of one export window or automatic export.
struct DbExportLogin {
  std::string User;
  std::string Password;
  bool Remember = false;
  bool Cancelled = false;

  // Takes the remembered account of the settings (and the secret store).
  void Reload();
};

// Before a format writes into the target of alias: for an SQL Server alias
// the account is completed (memory, else the alias's own), asked for when a
// part is missing (never in automatic mode) and set on the alias. False
// with the reason when the format cannot log in; other aliases pass.
bool PrepareDbExportLogin(const std::string& alias, bool items, bool automatic, DbExportLogin& login,
                          std::string& reason);

// After the target connected: the settings in memory take the account and,
// when the user asked for it, the secret store keeps both parts.
void AcceptDbExportLogin(const DbExportLogin& login);

}  // namespace vyr
