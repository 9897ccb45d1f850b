/*
 * Carries out a password change, from finding the account to writing the new hash. Prepare must
 * run first: it settles the id, the name and the stored credential that the later steps compare
 * with. The box checks give early feedback and let empty boxes pass, so Apply repeats the tests
 * before it writes. Apply tries a record edit first and, in database mode 1, falls back to an SQL
 * update. Both ways restart the password age when the AEO rules are on.
 */
#include "shell/users/PasswordChange.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/system/PasswordRules.h"
#include "common/system/UserSettings.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "shell/users/UserAccountSettings.h"
#include "shell/users/UserPasswords.h"
#include "shell/users/UserRows.h"

namespace vyr {
namespace {

using namespace literals;

// The row the change is written to: in per-VAN-id mode the current VAN id's
// row (an empty VAN id: a row without one), otherwise the id's row.
bool LocateTargetRow(Table& users, const std::string& id) {
  if (Global.VYRPSWHasVanId) return LocateUserRow(users, id, &Global.VANID);
  return LocateUserRow(users, id);
}

// Restarts the ageing that the login check reads: with LastDate empty, the next login counts as a
// new day and raises Days from 0 to 1. StoreByQuery sets the same three columns in SQL, so a
// change here belongs there too.
void SetAgeingFields(DataSet& users) {
  users.FieldByName("SetDate").SetAsDateTime(Today());
  users.FieldByName("LastDate").Clear();
  users.FieldByName("Days").SetAsInteger(0);
}

}  // namespace

void PasswordChange::Prepare(const std::string& userId) {
  name_ = Global.OPName;
  userId_ = userId.empty() ? Global.LoginID : userId;
  enabled_ = true;
  serviceAccount_ = false;
  bool found = false;
  try {
    Table users("VYRPSW", MainDatabaseName());
    users.SetOpenMode(OpenMode::ReadOnly);
    users.Open();
    found = LocateUserRowAnyVan(users, userId_);
    if (found) {
      // A passed id may belong to someone who is not logged in yet, so the name comes from the
      // row; for the logged-in user Global.OPName already holds it.
      if (!userId.empty()) name_ = users.FieldByName("OPName").AsString();
      stored_ = StoredPassword(users);
    }
  } catch (const DbError&) {
    // The error can also come after the row was located, while its fields are read, so found is
    // taken back.
    found = false;
  }
  if (!found && userId.empty()) {
    // The logged-in service account has no row: its password is a setting.
    const ServiceAccountSettings service = ReadServiceAccountSettings();
    serviceAccount_ = service.On && userId_ == service.ID;
    if (serviceAccount_) stored_ = service.PasswordHash;
  }
  // A passed id without a row has no credential to compare with, so the dialog is disabled. A
  // failed read of the table ends here too.
  if (!found && !userId.empty()) {
    ShowMessageBox("找不到帳號為 "_b5 + userId_ + " 的資料 !"_b5, mtWarning, mbOK);
    name_ = "不明"_b5;
    enabled_ = false;
  }
  std::string whole;
  days1_.clear();
  days2_.clear();
  if (AeoPasswordRulesOn()) PasswordAgeNotice(userId_, days1_, days2_, whole);
}

std::string PasswordChange::CaptionSuffix() const { return LocalizeWording("  使用者："_b5) + name_; }
std::string PasswordChange::LoginIDText() const { return LocalizeWording("使用者帳號："_b5) + userId_; }
std::string PasswordChange::LoginUserText() const { return LocalizeWording("姓名："_b5) + name_; }

bool PasswordChange::CheckOldPassword(const std::string& typed) const {
  // An empty box passes so that the user can move between the boxes before typing; Apply compares
  // the old password whatever was typed.
  if (typed.empty() || PasswordMatches(stored_, typed)) return true;
  ShowMessageBox("舊密碼不符 !"_b5, mtError, mbOK);
  return false;
}

bool PasswordChange::CheckNewPassword(const std::string& typed) const {
  if (typed.empty()) return true;
  return CheckPasswordLength(typed) && CheckAeoPasswordRules(typed);
}

bool PasswordChange::CheckConfirmation(const std::string& newPassword,
                                       const std::string& confirmation) const {
  // An empty confirmation passes here but not in Apply: new "abc" with confirmation "" gives
  // RetypeNew there. Apply also catches a new password altered after the confirmation was typed.
  if (confirmation.empty() || confirmation == newPassword) return true;
  ShowMessageBox("新密碼和確認的密碼不同。"_b5, mtError, mbOK);
  return false;
}

// Every refusal comes before the first write, so an outcome reached up to that point leaves the
// table as it was. The mismatch test precedes the empty test: two empty boxes are equal and close
// the dialog without a change, while one empty box asks for retyping.
PasswordChange::Outcome PasswordChange::Apply(const std::string& oldPassword, const std::string& newPassword,
                                              const std::string& confirmation) {
  if (newPassword != confirmation) {
    ShowMessageBox("新密碼和確認的密碼不同，\r\n請重新輸入密碼並確認。"_b5, mtError, mbOK);
    return Outcome::RetypeNew;
  }
  if (newPassword.empty()) {
    ShowMessageBox("沒有輸入新密碼，\r\n密碼沒有更改。."_b5, mtInformation, mbOK);
    return Outcome::Close;
  }
  // Whoever changes a password must know the old one, also when the dialog
  // was opened from the login for a typed id.
  if (!PasswordMatches(stored_, oldPassword)) {
    ShowMessageBox("舊密碼不符 !"_b5, mtError, mbOK);
    return Outcome::RetypeOld;
  }
  // The service account has no row to write: its password is a setting of
  // the support staff.
  if (serviceAccount_) {
    ShowMessageBox(LocalizeWording("服務帳號的密碼是系統設定，不能在這裡更改。\r\n"
                                   "請在「員工登入帳號」建立自己的帳號，以後用它登入。"_b5),
                   mtWarning, mbOK);
    return Outcome::Close;
  }
  if (!CheckPasswordLength(newPassword) || !CheckAeoPasswordRules(newPassword)) return Outcome::StayOpen;

  const std::string hash = HashUserPassword(newPassword);
  // An empty hash means hashing failed; writing it would replace a working credential with
  // nothing.
  if (hash.empty()) return Outcome::StayOpen;
  Table users("VYRPSW", MainDatabaseName());
  try {
    users.Open();
    // A row gone since the dialog opened: nothing is changed.
    if (!LocateTargetRow(users, userId_)) return Outcome::StayOpen;
  } catch (const DbError& error) {
    ShowMessageBox("寫入密碼檔(VYRPSW)時發生錯誤(ChangePSW-1) !\r\n"_b5 + error.what(), mtWarning, mbOK);
    return Outcome::StayOpen;
  }
  // Compares with the row just located, as it stands now, and not with the copy Prepare took,
  // which may be out of date.
  if (AeoPasswordRulesOn() && PasswordMatches(StoredPassword(users), newPassword)) {
    ShowMessageBox("新密碼不可以和舊密碼相同 !"_b5, mtWarning, mbOK);
    return Outcome::StayOpen;
  }

  std::string error;
  bool saved = false;
  try {
    // When no edit can be started, saved stays false and error stays empty; the code below then
    // decides between the SQL fallback and the message.
    if (TryEditRecord(users)) {
      users.FieldByName("Password").SetAsString(hash);
      if (AeoPasswordRulesOn()) SetAgeingFields(users);
      users.Post();
      saved = true;
    }
  } catch (const DbError& failure) {
    error = failure.what();
    try {
      // Cancelling may fail as well. That second error is dropped so that the first one, kept in
      // error, is the one reported.
      users.Cancel();
    } catch (const DbError&) {
    }
  }
  // Mode 1 gets a second attempt by SQL. If that fails too the dialog closes, whereas in other
  // modes it stays open for another try.
  if (!saved && Global.DatabaseMode == 1) {
    saved = StoreByQuery(hash, error);
    if (!saved) {
      ShowMessageBox("寫入密碼檔(VYRPSW)時發生錯誤(ChangePSW-2) !\r\n"_b5 + error, mtWarning, mbOK);
      return Outcome::Close;
    }
  }
  if (!saved) {
    ShowMessageBox("寫入密碼檔(VYRPSW)時發生錯誤(ChangePSW-1) !\r\n"_b5 + error, mtWarning, mbOK);
    return Outcome::StayOpen;
  }
  // Keeps the object in step with the table: another Apply must be given the new password as the
  // old one.
  stored_ = hash;
  ShowMessageBox("密碼更改成功。"_b5, mtWarning, mbOK);
  return Outcome::Close;
}

bool PasswordChange::StoreByQuery(const std::string& hash, std::string& error) const {
  try {
    Query update(MainDatabaseName());
    std::string sql = "Update `VYRPSW` Set `Password` = :iPSW";
    // The text and the bindings below depend on the same two conditions; :iDate may be bound just
    // when this part was added, and the VAN id part likewise.
    if (AeoPasswordRulesOn()) sql += ", `SetDate` = :iDate, `LastDate` = Null, `Days` = 0";
    sql += " Where (`ID` = :iID)";
    if (Global.VYRPSWHasVanId) sql += VanIdRowCondition();
    update.SetSQL(sql);
    update.ParamByName("iPSW").SetAsString(hash);
    update.ParamByName("iID").SetAsString(userId_);
    if (AeoPasswordRulesOn()) update.ParamByName("iDate").SetValue(SQLDateValue(Today()));
    if (Global.VYRPSWHasVanId) BindVanIdRow(update);
    update.ExecSQL();
    return true;
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
}

}  // namespace vyr
