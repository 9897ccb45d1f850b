/*
 * Decides whether a typed id and password may start the program and, on success, fills the
 * program-wide state with that user's name, rights and team filters. The caller opens the user
 * table first; a check then locates the row, compares the password, renews an old credential,
 * applies the ageing rules and loads the rights. The steps share one table cursor: the row found
 * at the start is the one whose password, dates and rights are read later. The service account
 * bypasses the row and the ageing. The password dialog is reached through an installed hook.
 */
#include "shell/users/LoginCheck.h"

#include <algorithm>
#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/system/PasswordRules.h"
#include "common/system/SessionPassword.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/users/UserPasswords.h"
#include "shell/users/UserRows.h"
#include "shell/users/UserTeams.h"

namespace vyr {
namespace {

using namespace literals;

// A function-local static is built on first use, so a hook can be installed early without
// depending on the order in which globals are initialised.
ChangePasswordDialogHook& ChangeDialog() {
  static ChangePasswordDialogHook hook;
  return hook;
}

// The longest id that takes part in a login.
constexpr std::size_t kMaxLoginIdBytes = 8;

void ShowReadError() {
  std::string text = "讀取密碼檔(VYRPSW 資料庫)發生錯誤 !"_b5;
  if (Global.DatabaseMode == 1) text += "\r\n" + "請將 VYRPSW 的 OPName 及 ID 兩欄設成 Binary。"_b5;
  ShowMessageBox(text, mtWarning, mbOK);
}

}  // namespace

void InstallChangePasswordDialog(ChangePasswordDialogHook hook) { ChangeDialog() = std::move(hook); }

// An empty std::function tests false, so without an installed hook the call returns at once.
void ShowChangePasswordDialog(const std::string& userId) {
  if (ChangeDialog()) ChangeDialog()(userId);
}

// The service settings are read once here; a change to them takes effect with the next LoginCheck
// object.
LoginCheck::LoginCheck(bool commandLine)
    : commandLine_(commandLine), service_(ReadServiceAccountSettings()) {}

// After a failed open the table stays inactive. FindUser then reports Failed, while the service
// account can still log in because it needs no row.
void LoginCheck::OpenUserTable() {
  try {
    users_.SetTableName("VYRPSW");
    users_.SetDatabaseName(MainDatabaseName());
    users_.SetOpenMode(Global.UsageAEOPassword ? OpenMode::Shared : OpenMode::ReadOnly);
    users_.Open();
  } catch (const DbError&) {
    ShowMessageBox("登入時開啟密碼檔(VYRPSW 資料庫)發生錯誤 !"_b5, mtWarning, mbOK);
  }
}

// Found leaves the cursor on the user's row, which Check, CheckPasswordAge and ReadRights then
// read without locating it again.
LoginCheck::Lookup LoginCheck::FindUser(const std::string& id) {
  if (!users_.Active()) return Lookup::Failed;
  try {
    return LocateUserRow(users_, id) ? Lookup::Found : Lookup::NotFound;
  } catch (const DbError&) {
    return Lookup::Failed;
  }
}

LoginResult LoginCheck::Check(const std::string& typedId, const std::string& typedPassword) {
  const std::string id = Trim(typedId);
  bool found = false;
  // A longer id skips the table: nine bytes give found = false without a query. The service id is
  // compared separately and has no such limit here.
  if (id.size() <= kMaxLoginIdBytes) {
    const Lookup lookup = FindUser(id);
    if (lookup == Lookup::Failed) ShowReadError();
    found = lookup == Lookup::Found;
  }
  // The service account wins over a table row of its id.
  const bool service = service_.On && !service_.ID.empty() && id == service_.ID;
  if (!found && !service) {
    if (commandLine_) return LoginResult::Cancelled;
    return ShowMessageBox("登入帳號錯誤 !!\r\n\r\n再試一次嗎 ?\r\n"_b5, mtError, mbYes | mbNo) == mrYes
               ? LoginResult::RetryId
               : LoginResult::Cancelled;
  }

  // StoredPassword needs the cursor on the user's row. That holds here: without the service
  // account, the test above lets nothing but a found row through.
  const std::string stored = service ? service_.PasswordHash : StoredPassword(users_);
  if (!PasswordMatches(stored, typedPassword)) {
    Global.FileMgrFilterOperator = Global.OPName;
    if (commandLine_) return LoginResult::Cancelled;
    // Two or more rows with the same id can explain a mismatch, because the password was compared
    // with just the located row. The text then asks to delete a duplicate instead of blaming the
    // typing.
    const int rows = CountUserRows(id);
    const std::string text = rows < 2 ? "通行密碼錯誤 !!\r\n\r\n再試一次嗎 ?"_b5
                                      : "有 "_b5 + std::to_string(rows) + " 個帳號同為 "_b5 + id + " !!" +
                                            "\r\n\r\n" + "請刪除其中一個 !"_b5;
    return ShowMessageBox(text, mtError, mbYes | mbNo) == mrYes ? LoginResult::RetryPassword
                                                                : LoginResult::Cancelled;
  }

  Global.LoginID = typedId;
  if (!service && !IsPasswordHash(stored)) ReplaceOldCredential(id, stored, typedPassword);
  bool accepted = true;
  bool changed = false;
  // Ageing runs before the rights are read, so a login refused for its age leaves the name, rights
  // and team filters as they were.
  if (!service && AeoPasswordRulesOn()) accepted = CheckPasswordAge(typedId, changed);
  if (accepted) {
    if (service) {
      GrantServiceRights();
    } else {
      ReadRights();
    }
    // This must follow the loading of the rights, which would overwrite the flags. It also comes
    // before the CanAgent test, which clears the team text and so leads to the filters being
    // cleared.
    if (Global.Supervisor)
      for (const UserRight& right : kUserRights) Global.*right.Flag = true;
    if (Global.CanAgent) Global.TeamStr.clear();
    if (Global.TeamStr.empty()) {
      ClearTeamOperatorFilters();
    } else {
      BuildTeamOperatorFilters(Global.TeamStr);
    }
  }
  Global.FileMgrFilterOperator = Global.OPName;
  if (accepted) {
    SessionPassword() = typedPassword;
    return LoginResult::Accepted;
  }
  return changed ? LoginResult::PasswordChanged : LoginResult::Cancelled;
}

// Two measures count: calendar days since SetDate, and Days, the number of different days with a
// login. Days rises at the first login of a day: 4 with LastDate yesterday becomes 5, and a second
// login today keeps 5.
bool LoginCheck::CheckPasswordAge(const std::string& typedId, bool& changed) {
  const double today = std::floor(Today());
  Field& setField = users_.FieldByName("SetDate");
  Field& lastField = users_.FieldByName("LastDate");
  const bool hasSetDate = !setField.IsNull();
  const double setDate = hasSetDate ? std::floor(setField.AsDateTime()) : 0;
  const bool newDay = lastField.IsNull() || std::floor(lastField.AsDateTime()) != today;
  const std::int64_t days = users_.FieldByName("Days").AsInteger() + (newDay ? 1 : 0);

  // The two limits differ by one: a calendar age equal to kPasswordNoticeDays is already due,
  // whereas the login-day count must exceed it.
  const bool due = (hasSetDate && today - kPasswordNoticeDays >= setDate) || days > kPasswordNoticeDays;
  if (due) {
    // Without a SetDate the calendar age is unknown, so a due password is refused at once: a count
    // of kPasswordNoticeDays + 1 is enough, with no offer to change it.
    if (!hasSetDate || today - kPasswordForcedDays > setDate || days > kPasswordForcedDays) {
      ShowMessageBox("密碼已使用超過 90 天 !\r\n\r\n必須請管理者幫您更換密碼。"_b5, mtWarning, mbOK);
      return false;
    }
    std::string lead, rest, whole;
    PasswordAgeNotice(typedId, lead, rest, whole);
    if (OfferPasswordChange("密碼已使用超過 80 天 !\r\n必須儘快更換密碼。\r\n"_b5 + whole, typedId)) {
      changed = true;
      return false;
    }
  }
  try {
    users_.Edit();
    // A row without SetDate starts its calendar age today. A failed write is tolerated: the edit
    // is cancelled and the login goes on.
    if (!hasSetDate) setField.SetAsDateTime(today);
    lastField.SetAsDateTime(today);
    users_.FieldByName("Days").SetAsInteger(days);
    users_.Post();
  } catch (const DbError&) {
    if (users_.Active()) users_.Cancel();
  }
  return true;
}

bool LoginCheck::OfferPasswordChange(const std::string& text, const std::string& typedId) {
  // An automated start cannot answer the offer: the login goes on.
  if (commandLine_) return false;
  if (ShowMessageBox(text + "\r\n\r\n" + "按 [是] 鈕進入更改密碼視窗"_b5, mtWarning, mbYes | mbCancel) !=
      mrYes)
    return false;
  ShowChangePasswordDialog(typedId);
  return true;
}

void LoginCheck::ReadRights() {
  Global.OPName = Trim(users_.FieldByName("OPName").AsString());
  for (const UserRight& right : kUserRights) {
    if (Field* field = users_.FindField(right.Column)) {
      Global.*right.Flag = field->AsBoolean();
    } else {
      Global.*right.Flag = false;
    }
  }
  // Must come after the loop, which sets the flag of a missing column to false; a table without
  // CanPrintDB takes the value of CanPrint instead.
  if (!users_.FindField("CanPrintDB")) Global.CanPrintDB = Global.CanPrint;
  Field* team = users_.FindField("TeamStr");
  Global.TeamStr = team ? team->AsString() : std::string();
  if (Global.VYRPSWHasVanId) Global.VANID = users_.FieldByName("VANID").AsString();
}

void LoginCheck::GrantServiceRights() {
  Global.OPName = ServiceAccountOPName();
  for (const UserRight& right : kUserRights) Global.*right.Flag = true;
  Global.TeamStr.clear();
}

void LoginCheck::ReplaceOldCredential(const std::string& id, const std::string& stored,
                                      const std::string& password) {
  const std::string hash = HashUserPassword(password);
  // An empty hash means none could be made; storing it would destroy the working credential.
  if (hash.empty()) return;
  try {
    // Only the row whose old value was just checked: other rows with the
    // same id keep theirs.
    Query update(MainDatabaseName());
    update.SetSQL("Update `VYRPSW` Set `Password` = :iPSW Where (`ID` = :iID) and (`Password` = :iOld)");
    update.ParamByName("iPSW").SetAsString(hash);
    update.ParamByName("iID").SetAsString(id);
    update.ParamByName("iOld").SetAsString(stored);
    update.ExecSQL();
  } catch (const DbError&) {
    // The old form keeps working; the next login tries again.
  }
}

}  // namespace vyr
