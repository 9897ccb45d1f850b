/*
 * Judges single field values before a message goes out. A validator hands a bad value to Finding,
 * which writes the memo line and yields the false to be returned, so the first failure ends the
 * test. The error flag and the result are separate: a warning refuses the value too, except for
 * the doubtful year in ValidateDeclNo. ValidateMessageNo also reads other fields, from the header
 * of the send context.
 */
#include "edi/etrade/FieldValidators.h"

#include "common/Global.h"
#include "common/dates/Dates.h"
#include "common/declaration/Validators.h"
#include "common/messages/XNoMapFields.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/SendLog.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }
bool IsCapitalLetter(char c) { return c >= 'A' && c <= 'Z'; }

// An empty text counts as no number, so callers need no test of their own for it.
bool AllAsciiDigits(const std::string& text) {
  for (char c : text)
    if (!IsDigitByte(c)) return false;
  return !text.empty();
}

// True when the value holds the character twice in a row.
bool Doubled(const std::string& value, char c) {
  const char pair[] = {c, c, 0};
  return Big5Find(value, pair) != std::string::npos;
}

bool Finding(CheckMemo& memo, bool isError, const std::string& message, const std::string& value) {
  memo.AddCheckLine(isError, message, -1, value);
  return false;
}

}  // namespace

bool ValidateDeclNo(CheckMemo& memo, const std::string& declNo, const DeclNoCodeTables& tables) {
  // Codes 1 to 5 refuse the number; any other result except 0 lands in default and is accepted
  // with a warning, so a new reason for refusal needs its own case.
  switch (CheckDeclNoCodes(declNo, tables)) {
    case 0: return true;
    case 1: return Finding(memo, true, "報單號碼錯誤 (不是數字或 A..Z) !"_b5, declNo);
    case 2: return Finding(memo, true, "報單號碼錯誤 (長度不是 14 個字) !"_b5, declNo);
    case 3: return Finding(memo, true, "報單號碼第 1、2 碼關別錯誤 !"_b5, declNo);
    case 4: return Finding(memo, true, "報單號碼第 3、4 碼錯誤 !"_b5, declNo);
    case 5: return Finding(memo, true, "報單號碼第 5、6 碼年度錯誤 !"_b5, declNo);
    default:
      // A year a little off may still be right: the number is accepted.
      memo.AddCheckLine(false, "報單號碼第 5、6 碼年度可能錯誤 !"_b5, -1, declNo);
      return true;
  }
}

bool ValidateMessageNo(CheckMemo& memo, const std::string& number, const SendContext& context,
                       const MessageNoCheck& check) {
  // The length comes first because the positions read below need all 20 characters: ten of sender
  // id, six of date as yymmdd, four more. Ten zeros, which is what an empty id is padded to, are
  // refused, and the digit test keeps stoi from throwing.
  if (number.size() != 20 || number.compare(0, 10, "0000000000") == 0 ||
      !AllAsciiDigits(number.substr(10, 6)))
    return Finding(memo, true, "訊息編號錯誤 !"_b5, number);
  if (!check.StartedByProgram) {
    TDateTime date = 0;
    if (!TryEncodeDate(2000 + std::stoi(number.substr(10, 2)), std::stoi(number.substr(12, 2)),
                       std::stoi(number.substr(14, 2)), date))
      return Finding(memo, true, "訊息編號上的日期錯誤 !"_b5, number);
  }
  // Numbers are issued from the id without its dots, so the id is compared
  // without them too.
  std::string id;
  if (check.PartnerCheck) {
    const int field = XNoMapKeyToFieldNo("XSEA015");
    // The id has no fixed length here: the number has to begin with it, whatever its length up to
    // 20.
    id = Big5ReplaceAll(Trim(ReadHeaderValue(context, field)), ".", "");
    if (id.size() > 20 || number.compare(0, id.size(), id) != 0)
      return Finding(memo, true,
                     "訊息編號上的傳送人辨識碼(統編)錯誤 !||與 <XSEA015."_b5 + std::to_string(field) +
                         "> 項次上的資料不符 !"_b5,
                     number);
  } else {
    const int field = Global.Roles.EntryField("EZ74");
    id = Big5ReplaceAll(Trim(ReadHeaderValue(context, field)), ".", "");
    // A short id is filled with zeros to ten characters: 12345678 must appear as 1234567800.
    if (std::string(Big5SafeHead(id + "0000000000", 10)) != number.substr(0, 10))
      return Finding(memo, true,
                     "訊息編號上的傳送人辨識碼 <EZ74."_b5 + std::to_string(field) +
                         "> 錯誤 !||沒有代理人時請改 EZ74 為申請人統編的項次號碼。"_b5,
                     number);
  }
  // The first characters tell the kind of id: a digit in front means a business number, judged by
  // eight characters, a digit in second place a personal number, judged by ten. Another id, or
  // none, is accepted.
  if (!id.empty() && IsDigitByte(id[0])) {
    if (!CheckBusinessIDNo(id.substr(0, 8)))
      return Finding(memo, false, "訊息編號上的統一編號可能錯誤 !"_b5, number);
  } else if (id.size() > 1 && IsDigitByte(id[1])) {
    if (!CheckPersonalIDNo(id.substr(0, 10)))
      return Finding(memo, false, "訊息編號上的身份證字號可能錯誤 !"_b5, number);
  }
  return true;
}

bool ValidateIDNo(CheckMemo& memo, const std::string& id) {
  if (id.size() == 8 && AllAsciiDigits(id))
    return CheckBusinessIDNo(id) || Finding(memo, true, "統一編號錯誤 !"_b5, id);
  if (id.size() == 10 && IsCapitalLetter(id[0]) && AllAsciiDigits(id.substr(1)))
    return CheckPersonalIDNo(id) || Finding(memo, true, "身分證字號錯誤 !"_b5, id);
  return true;
}

bool ValidatePhoneNo(CheckMemo& memo, const std::string& phone) {
  if (phone == "無"_b5) return true;
  for (char c : phone) {
    if (IsDigitByte(c)) continue;
    const bool separator = c == ' ' || c == '#' || c == '(' || c == ')' || c == '-';
    // A separator may occur several times but not twice running: 02-2345-6789#12 passes, 02--2345
    // does not. An empty text passes, as the loop never runs.
    if (!separator || Doubled(phone, c)) return Finding(memo, false, "電話號碼可能有誤 !"_b5, phone);
  }
  return true;
}

bool ValidateDocumentNo(CheckMemo& memo, const std::string& documentNo) {
  for (std::size_t i = 0; i + 1 < documentNo.size(); ++i) {
    const char c = documentNo[i];
    // A Chinese character is two bytes and never a doubled separator.
    if (IsBig5LeadByte(c)) {
      // With the loop's own step this skips the trail byte, which in Big5 can look like an ASCII
      // character.
      ++i;
      continue;
    }
    if (!IsDigitByte(c) && !IsCapitalLetter(c) && documentNo[i + 1] == c)
      return Finding(memo, false, "文件字號可能有誤 !"_b5, documentNo);
  }
  return true;
}

bool ValidateEMail(CheckMemo& memo, const std::string& email) {
  if (email == "無"_b5) return true;
  if (email.find('@') != std::string::npos && email.find('.') != std::string::npos) return true;
  if (Trim(email).empty()) return true;
  return Finding(memo, false, "EMail 格式可能有誤 !"_b5, email);
}

bool ValidateDateNotPast(CheckMemo& memo, const std::string& value) {
  TDateTime date = 0;
  if (!ParseDateText(Trim(value), date)) return false;
  // The casts drop the time of day, so a value from any hour of today equals Today().
  if (static_cast<long>(date) < static_cast<long>(Today()))
    return Finding(memo, false, "日期不可小於系統日期 !"_b5, value);
  return true;
}

bool ValidateDateNotFuture(CheckMemo& memo, const std::string& value) {
  TDateTime date = 0;
  if (!ParseDateText(Trim(value), date)) return false;
  if (static_cast<long>(date) > static_cast<long>(Today()))
    return Finding(memo, false, "日期不可大於系統日期 !"_b5, value);
  return true;
}

bool ValidateMonth(CheckMemo& memo, const std::string& value) {
  std::int64_t month = 0;
  if (!TryTextToInt(Trim(value), month)) return false;
  // Unlike a date on the wrong side of today, a month such as 0 or 13 is an error and not a
  // warning.
  if (month < 1 || month > 12) return Finding(memo, true, "月份錯誤 !"_b5, value);
  return true;
}

}  // namespace vyr
