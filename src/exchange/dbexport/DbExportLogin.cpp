/*
 * Completes the account for an SQL Server target and remembers it once it has worked. Reload fills
 * the login from memory, PrepareDbExportLogin adds what is missing and sets the account on the
 * alias, and AcceptDbExportLogin is meant to follow only after the target has opened.
 */
#include "exchange/dbexport/DbExportLogin.h"

#include "common/Global.h"
#include "common/system/SecretSettings.h"
#include "platform/db/Database.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

template <>
HookSet<DbExportLoginHooks>& HooksOf<DbExportLoginHooks>() {
  static HookSet<DbExportLoginHooks> hooks;
  return hooks;
}

namespace {

// The settings in memory go first, so an account accepted earlier in this session beats the stored
// one.
std::string RememberedLoginPart(const char* key) {
  std::string value = Global.Settings.Text(key);
  if (value.empty()) value = ReadSecretSetting(key);
  return value;
}

}  // namespace

void DbExportLogin::Reload() {
  User = RememberedLoginPart("ToMSSQLUserName");
  Password = RememberedLoginPart("ToMSSQLPassword");
  Remember = false;
  Cancelled = false;
}

bool PrepareDbExportLogin(const std::string& alias, bool items, bool automatic, DbExportLogin& login,
                          std::string& reason) {
  DatabaseParams params;
  if (!FindDatabaseAlias(alias, params) || params.Engine != DatabaseParams::EngineKind::Odbc) return true;
  // Cleared for each format, so only an account just entered in the dialog can reach the secret
  // store.
  login.Remember = false;
  login.Cancelled = false;
  if (login.User.empty()) login.User = params.User;
  if (login.Password.empty()) login.Password = params.Password;
  if (login.User.empty() || login.Password.empty()) {
    if (automatic) {
      reason = "匯出資料至資料庫 ["_b5 + alias + "] 需要登入帳號密碼，自動匯出時略過 !"_b5;
      return false;
    }
    DbExportLoginAnswer answer;
    answer.CaptionSuffix = items ? " (匯出表身資料)"_b5 : " (匯出表頭尾資料)"_b5;
    answer.Database = params.DatabaseName.empty() ? alias : params.DatabaseName;
    answer.User = login.User;
    // Without an installed dialog the login counts as cancelled.
    const auto& ask = HooksOf<DbExportLoginHooks>().Installed().AskLogin;
    if (!ask || !ask(answer)) {
      login.Cancelled = true;
      reason = "登入至資料庫 ["_b5 + alias + "] 已取消 !"_b5;
      return false;
    }
    login.User = answer.User;
    login.Password = answer.Password;
    login.Remember = answer.Remember;
  }
  // The alias is registered again only when the account differs.
  if (params.User != login.User || params.Password != login.Password) {
    params.User = login.User;
    params.Password = login.Password;
    RegisterDatabase(alias, params);
  }
  return true;
}

void AcceptDbExportLogin(const DbExportLogin& login) {
  // Kept for the session even without Remember, so the next Reload finds it.
  Global.Settings.Texts["ToMSSQLUserName"] = login.User;
  Global.Settings.Texts["ToMSSQLPassword"] = login.Password;
  if (!login.Remember) return;
  WriteSecretSetting("ToMSSQLUserName", login.User);
  WriteSecretSetting("ToMSSQLPassword", login.Password);
}

}  // namespace vyr
