/*
 * Checks a password against the AEO rules, words the password-age notice, and turns a stored
 * password value into bytes for a decoder. AeoPasswordRulesOn switches the first two off together;
 * reading a stored password does not depend on it. The decoder is one shared function object,
 * empty until InstallUserPasswordDecoder sets it, so that call must come before a ReadUserPassword
 * that is to yield anything.
 */
#include "common/system/PasswordRules.h"

#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/TableRoutines.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/HexDigits.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

UserPasswordDecoder& Decoder() {
  static UserPasswordDecoder decoder;
  return decoder;
}

// The SetDate of the user's row; false when there is none.
bool UserSetDate(const std::string& userId, TDateTime& setDate) {
  try {
    Table users("VYRPSW", MainDatabaseName());
    users.SetOpenMode(OpenMode::ReadOnly);
    users.Open();
    const bool found =
        (users.FindField("VANID") && users.Locate("VANID;ID", {Variant(Global.VANID), Variant(userId)})) ||
        users.Locate("ID", {Variant(userId)});
    if (!found) return false;
    setDate = users.FieldByName("SetDate").AsDateTime();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace

bool AeoPasswordRulesOn() { return Global.AEOMode && Global.UsageAEOPassword; }

bool CheckAeoPasswordRules(const std::string& password) {
  if (!AeoPasswordRulesOn()) return true;
  bool digit = false, letter = false, special = false;
  // The length counts characters: a Chinese character is one, not two bytes.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < password.size(); i += Big5CharSize(password, i)) {
    ++characters;
    const char c = password[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      letter = true;
    } else {
      special = true;
    }
  }
  std::string reasons;
  if (characters < 8) {
    // A short password gets this reason alone; missing kinds of characters are listed, together,
    // only from 8 characters on.
    reasons = "\r\n" + "密碼不可以少於 8 碼"_b5;
  } else {
    if (!digit) reasons += "\r\n" + "密碼內需含有數字"_b5;
    if (!letter) reasons += "\r\n" + "密碼內需含有英文字母"_b5;
    if (!special) reasons += "\r\n" + "密碼內需含有特殊符號"_b5;
  }
  if (reasons.empty()) return true;
  ShowMessageBox(
      "依 AEO 規定密碼不可以少於 8 碼，\r\n且密碼內需含有英文、數字、特殊符號。\r\n\r\n您的錯誤原因如下："_b5 +
          reasons,
      mtError, mbOK);
  return false;
}

void PasswordAgeNotice(const std::string& userId, std::string& lead, std::string& rest, std::string& whole) {
  lead.clear();
  rest.clear();
  whole.clear();
  TDateTime setDate = 0;
  if (!AeoPasswordRulesOn() || !UserSetDate(userId, setDate)) return;
  // Dropping the time of day makes the age count calendar days: set yesterday at 23:00, the
  // password is one day old at 01:00 today. Day 80 still shows 0 days left, day 81 shows 9 left to
  // the forced change, and day 91 demands it.
  const int age = static_cast<int>(std::floor(Today()) - std::floor(setDate));
  if (age <= kPasswordNoticeDays) {
    lead = "距需要更改密碼"_b5;
    rest = "還有 "_b5 + std::to_string(kPasswordNoticeDays - age) + " 天。"_b5;
  } else if (age > kPasswordForcedDays) {
    lead = "需要立即更改密碼，"_b5;
    rest = "才可以再進入系統。"_b5;
  } else {
    lead = "距強迫更改密碼"_b5;
    rest = "還有 "_b5 + std::to_string(kPasswordForcedDays - age) + " 天。"_b5;
  }
  lead = LocalizeWording(lead);
  rest = LocalizeWording(rest);
  whole = lead + rest;
}

void InstallUserPasswordDecoder(UserPasswordDecoder decoder) { Decoder() = std::move(decoder); }

std::string StoredPasswordBytes(const std::string& stored) {
  if (!stored.starts_with("Hex$")) return stored;
  std::string bytes;
  // Starts after the four characters of "Hex$" and takes pairs, so "Hex$4142" gives the bytes 65
  // and 66; a bad digit, a lone last digit or the sixteenth byte ends the loop with what was read
  // so far.
  for (std::size_t i = 4; i + 1 < stored.size() && bytes.size() < 16; i += 2) {
    const int high = HexDigitOf(stored[i]);
    const int low = HexDigitOf(stored[i + 1]);
    if (high < 0 || low < 0) break;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

void ReadUserPassword(DataSet& userTable, std::string& userId, std::string& password) {
  std::string stored;
  try {
    stored = userTable.FieldByName("Password").AsString();
  } catch (const DbError&) {
    return;
  }
  // Calling an empty std::function would throw, so without a decoder both outputs keep what the
  // caller put in.
  if (Decoder()) Decoder()(StoredPasswordBytes(stored), userId, password);
}

}  // namespace vyr
