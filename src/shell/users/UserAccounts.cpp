/*
 * Runs the editing of user accounts on an open table, with the two password boxes kept outside the
 * row. The boxes hold marker texts until something is typed, and the markers decide at a post
 * whether the password column is touched. Open installs table events, so the checks and the
 * hashing run in BeforePost for a post from Save and from a grid alike. A refused post is a
 * DbError with a fixed text, which the reporting recognises and passes over. After a post, a
 * cancel or a deletion the markers are restored.
 */
#include "shell/users/UserAccounts.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/db/FieldChecks.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/files/TextFiles.h"
#include "common/forms/DataSetHelpers.h"
#include "common/system/PasswordRules.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "shell/users/UserPasswords.h"
#include "shell/users/UserRows.h"
#include "shell/users/UserTeams.h"

namespace vyr {
namespace {

using namespace literals;

// The text of the error that stops a post the checks refused; the checks
// have already told the user why.
constexpr const char* kRefusedPost = "VYRPSW post refused";

// Throwing from BeforePost is what stops the post. The kind and text must stay as IsRefusedPost
// expects them, or the user gets a database error on top of the message already shown.
[[noreturn]] void RefusePost() { throw DbError(DbErrorKind::General, 0, kRefusedPost); }

}  // namespace

UserAccounts::UserAccounts() = default;

UserAccounts::~UserAccounts() {
  WipeText(Psw1);
  WipeText(Psw2);
}

void UserAccounts::Open() {
  // Every post, also one the grid makes when it moves off an edited row,
  // runs the checks, stores a typed password as its hash and derives the
  // team letters.
  users_.Events.BeforePost = [this](DataSet&) {
    // The checks must come first: PrepareRowForPost hashes whatever the first box holds except the
    // unchanged marker, so the marker of a new row would otherwise become its password.
    CheckRowBeforePost();
    PrepareRowForPost();
  };
  users_.Events.AfterPost = [this](DataSet&) { AfterPost(); };
  users_.Events.AfterInsert = [this](DataSet&) { AfterInsert(); };
  // A password typed for a cancelled edit must leave the boxes, or the next post would store it in
  // whichever row is then current.
  users_.Events.AfterCancel = [this](DataSet&) { AfterScroll(); };
  users_.SetTableName("VYRPSW");
  users_.SetDatabaseName(MainDatabaseName());
  users_.Open();
  try {
    // The result is ignored, because a service-account login may have no row; the table stays
    // usable either way.
    LocateUserRow(users_, Global.LoginID);
  } catch (const DbError&) {
  }
  hasCanPrintDB_ = users_.FindField("CanPrintDB") != nullptr;
  AfterScroll();
}

bool UserAccounts::InEditState() const {
  return users_.State() == DataSetState::Edit || users_.State() == DataSetState::Insert;
}

// Putting the unchanged marker back matters beyond display: any other text in the first box counts
// as a new password at the next post.
void UserAccounts::AfterScroll() {
  WipeText(Psw1);
  WipeText(Psw2);
  Psw1 = Psw2 = kUnchangedMarker;
  Psw2Visible = false;
  DaysText.clear();
  if (AeoPasswordRulesOn() && users_.Active() && !users_.IsEmpty()) {
    std::string lead, rest;
    PasswordAgeNotice(users_.FieldByName("ID").AsString(), lead, rest, DaysText);
  }
}

void UserAccounts::Insert() { users_.Append(); }

void UserAccounts::AfterInsert() {
  for (const UserRight& right : kUserRights) {
    // Columns the table lacks are skipped, so tables without some of the rights still work.
    if (Field* field = users_.FindField(right.Column)) field->SetAsBoolean(right.NewAccount);
  }
  const std::string initFile = Global.ProgramPath + "VYRINIT.INI";
  std::string option;
  if (ReadWholeFile(initFile, option)) {
    users_.FieldByName("Option").SetAsString(option);
  } else {
    ShowMessageBox("檔案 ["_b5 + initFile + "] 不存在 !"_b5, mtError, mbOK);
  }
  WipeText(Psw1);
  WipeText(Psw2);
  // This marker makes CheckRowBeforePost refuse the new row until a password is typed.
  Psw1 = Psw2 = kUninputMarker;
  Psw2Visible = false;
}

void UserAccounts::Cancel() {
  if (InEditState()) users_.Cancel();
  AfterScroll();
}

// Called without a message when the password rules refused the text. The marker follows the row's
// state: "Uninput" while inserting, so a password is still demanded, otherwise "Unchange", so the
// stored one is kept.
void UserAccounts::ResetBoxes(const std::string& message) {
  if (!message.empty()) ShowMessageBox(message, mtError, mbOK);
  WipeText(Psw1);
  WipeText(Psw2);
  Psw1 = users_.State() == DataSetState::Insert ? kUninputMarker : kUnchangedMarker;
  Psw2 = Psw1;
  Psw2Visible = false;
}

UserAccounts::BoxAction UserAccounts::Psw1Exit(const std::string& entered) {
  // Text equal to what the box held on entry means nothing was typed, so neither the rules nor the
  // repeat box come into play.
  if (Psw1 == entered) return BoxAction::None;
  if (Psw1.size() > kMaxPasswordLength) {
    ResetBoxes("密碼長度不可大於 "_b5 + std::to_string(kMaxPasswordLength) + " 碼 !"_b5);
    return BoxAction::Reset;
  }
  if (!CheckAeoPasswordRules(Psw1)) {
    ResetBoxes();
    return BoxAction::Reset;
  }
  Psw2Visible = true;
  // Save posts nothing in browse state, so a change of the password alone would be lost unless the
  // row enters edit state here.
  if (!InEditState()) TryEditRecord(users_);
  return BoxAction::AskAgain;
}

UserAccounts::BoxAction UserAccounts::Psw2Exit() {
  Psw2Visible = false;
  // Without this exit two equal markers would pass the comparison below and be judged by the rules
  // as if they were a typed password.
  if (Psw1 == kUnchangedMarker && Psw2 == kUnchangedMarker) return BoxAction::None;
  if (Psw1 != Psw2) {
    ResetBoxes("兩次輸入的密碼不同，請重新輸入 !"_b5);
    return BoxAction::Reset;
  }
  if (!CheckAeoPasswordRules(Psw1)) {
    ResetBoxes();
    return BoxAction::Reset;
  }
  return BoxAction::None;
}

bool UserAccounts::Save() {
  if (!InEditState()) return true;
  try {
    users_.Post();
  } catch (const DbError& error) {
    ReportPostError(error);
    return false;
  }
  return true;
}

bool UserAccounts::IsRefusedPost(const DbError& error) {
  // Both tests are needed: an engine error is never taken for a refusal, whatever its text.
  return !error.IsEngineError() && std::string(error.what()) == kRefusedPost;
}

void UserAccounts::ReportPostError(const DbError& error) {
  if (IsRefusedPost(error)) return;
  DataAction action = DataAction::Fail;
  HandleKeyViolationError(users_, error, action);
  // An action of Abort suppresses the general message; any other result is shown as a database
  // error.
  if (action != DataAction::Abort) ShowDBEngineError("SetID.Edit", error);
}

void UserAccounts::AfterPost() {
  saved_ = true;
  AfterScroll();
}

void UserAccounts::CheckRowBeforePost() {
  if (users_.FieldByName("OPName").AsString().empty()) {
    // The edit is dropped before the throw, so a row left without a name does not keep blocking
    // moves in the grid.
    users_.Cancel();
    RefusePost();
  }
  if (Psw1 == kUninputMarker) {
    ShowMessageBox("沒有輸入密碼 !"_b5, mtError, mbOK);
    Psw2 = Psw1;
    RefusePost();
  }
  if (Psw1 == kUnchangedMarker) return;
  // A grid can post without the box exits having run, so the comparison and the rules are repeated
  // here.
  if (Psw1 != Psw2) {
    ResetBoxes("兩次輸入的密碼不同，請重新輸入 !"_b5);
    RefusePost();
  }
  if (!CheckAeoPasswordRules(Psw1)) {
    ResetBoxes();
    RefusePost();
  }
}

void UserAccounts::PrepareRowForPost() {
  if (Psw1 != kUnchangedMarker) {
    const std::string hash = HashUserPassword(Psw1);
    if (!hash.empty()) {
      users_.FieldByName("Password").SetAsString(hash);
      if (AeoPasswordRulesOn()) {
        // A new password restarts its age, in the same way as the password-change dialog does.
        users_.FieldByName("SetDate").SetAsDateTime(Today());
        users_.FieldByName("LastDate").Clear();
        users_.FieldByName("Days").SetAsInteger(0);
      }
    }
  }
  // Derived again at every post, also when the password is unchanged, so that TeamStr follows an
  // edited ATeam.
  if (Field* team = users_.FindField("TeamStr"))
    team->SetAsString(DeriveTeamStr(users_.FieldByName("ATeam").AsString()));
}

bool UserAccounts::Delete() {
  if (!users_.Active() || users_.IsEmpty()) return false;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return false;
  try {
    users_.Delete();
  } catch (const DbError& error) {
    ShowDBEngineError("SetID.Delete", error);
    return false;
  }
  // Another row may be current now, so the boxes and the age text are set afresh.
  AfterScroll();
  return true;
}

std::string UserAccounts::DuplicateIdsMessage() const {
  if (!saved_) return {};
  std::vector<std::string> ids;
  try {
    Query counts(MainDatabaseName());
    // Sorted by count, so the ids with the most rows are listed first. Counts of 3, 2 and 1 give
    // two ids and the list form of the message; a single duplicate is named in one sentence.
    counts.SetSQL("Select `ID`, Count(*) as CNT from `VYRPSW` Group by `ID` Order By CNT desc");
    counts.Open();
    for (counts.First(); !counts.Eof(); counts.Next())
      if (counts.FieldByName("CNT").AsInteger() > 1) ids.push_back(counts.FieldByName("ID").AsString());
  } catch (const DbError&) {
    return {};
  }
  if (ids.empty()) return {};
  std::string text;
  if (ids.size() == 1) {
    text = "發現帳號 "_b5 + ids.front() + " 重複設定 !!"_b5;
  } else {
    text = "發現有 "_b5 + std::to_string(ids.size()) + " 個帳號重複設定 !!"_b5;
    for (const std::string& id : ids) text += "\r\n" + id;
  }
  return text + "\r\n" + "請刪除重複的帳號或修改成其他的代碼。"_b5 + "\r\n\r\n" +
         "要再修改請按 [確定] 鈕，"_b5 + "\r\n" + "不再修改請按 [取消] 鈕。"_b5;
}

void UserAccounts::EditOptionText() {
  if (!users_.Active() || users_.IsEmpty()) return;
  std::string file = Global.WindowsPath + "TempSystem.INI";
  if (!SaveStringsWithPrompt(SplitFileLines(users_.FieldByName("Option").AsString()), file)) return;
  if (EditTextFileDialog(file, false, LocalizeWording("編輯使用者環境設定檔"_b5), 1214, false) == mrOk) {
    std::string text;
    // The text goes into the row's pending edit and reaches the table with the next post. If the
    // file cannot be read or the row cannot be edited, the old text stays.
    if (ReadWholeFile(file, text) && TryEditRecord(users_) && InEditState())
      users_.FieldByName("Option").SetAsString(text);
  }
  ForceDeleteFile(file);
}

void UserAccounts::Close() {
  try {
    // Save catches and reports its own database errors, so the table is closed even when the
    // pending row was refused.
    if (InEditState()) Save();
    users_.Close();
  } catch (const DbError&) {
  }
}

}  // namespace vyr
