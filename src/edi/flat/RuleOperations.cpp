/*
 * Judges single field values for the logic-check rules: against code tables of the database, as
 * numbers of a given width, as dates, and as party, declaration and master waybill numbers.
 * RunGenericRule turns a rule number of the generic set into one of these operations, and the
 * other rule sets call them directly. Look-ups go through FindCodeRow; where it finds nothing,
 * those that have the context ask NoteUnfilledCodeTable whether the table can judge at all. State
 * travels in EDICheckContext: CurStoragePlace, PairIEType and FieldFormat are read, CurStatUnit is
 * written, and FailureText takes the explanation of a failure that has one.
 */
#include "edi/flat/RuleOperations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/declaration/Containers.h"
#include "common/declaration/Validators.h"
#include "common/tables/CustomsCodeTables.h"
#include "common/text/QuantityTexts.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Empty text is false, and so are signs, blanks and points, so callers may pass a checked piece to
// atoi without testing it again.
bool AllDigitChars(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsCapitalAZ(char c) { return c >= 'A' && c <= 'Z'; }

// The bound look-up shared by the code-table operations: the table and its
// key column are checked against the database's own description before they
// are named in the statement. found_row gets the row's values by column.
bool FindCodeRow(const std::string& table, const std::vector<std::pair<std::string, std::string>>& keys,
                 bool cutToWidth, std::string* sqUnit = nullptr) {
  try {
    const TableInfo& info = FindDatabase("")->Describe(table);
    std::string sql = "SELECT * FROM `" + info.Name + "` WHERE ";
    std::vector<std::string> values;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const int column = info.FieldIndex(keys[k].first);
      // An unknown key column ends the look-up before a statement is built.
      if (column < 0) return false;
      const FieldDef& field = info.Fields[static_cast<std::size_t>(column)];
      std::string value = keys[k].second;
      // A value wider than its column cannot equal a key, so it fails here unless the caller asked
      // for the cut. With a column of width 3 and cutToWidth set, "ABCD" is looked up as "ABC".
      if (field.Size > 0 && static_cast<int>(value.size()) > field.Size) {
        if (!cutToWidth) return false;
        value = std::string(Big5SafeHead(value, static_cast<std::size_t>(field.Size)));
      }
      // The markers are numbered in key order (:K0, :K1), and values grows in the same order; the
      // binding loop below relies on that match.
      sql += (k == 0 ? "`" : " AND `") + field.Name + "` = :K" + std::to_string(k);
      values.push_back(value);
    }
    Query query;
    query.SetSQL(sql);
    for (std::size_t k = 0; k < values.size(); ++k)
      query.ParamByName("K" + std::to_string(k)).SetAsString(values[k]);
    query.Open();
    if (query.IsEmpty()) return false;
    // The unit is filled only when the caller wants it and the row has that column; otherwise the
    // caller's string stays as it was.
    if (sqUnit)
      if (Field* f = query.FindField("SQUnit")) *sqUnit = Trim(f->AsString());
    return true;
  } catch (const DbError&) {
    // A database error reads as "not found". LookupCodeTable and LookupCodeTableCut then let
    // NoteUnfilledCodeTable decide whether the value fails.
    return false;
  }
}

// The value of another column of the row whose Code is code; empty when none.
std::string CodeRowColumn(const std::string& table, const std::string& code, const std::string& column) {
  try {
    const TableInfo& info = FindDatabase("")->Describe(table);
    const int key = info.FieldIndex("Code"), wanted = info.FieldIndex(column);
    // A missing column gives the same empty result as a missing row, and CheckFlatDeclNo then
    // skips its comparison of offices.
    if (key < 0 || wanted < 0) return {};
    const FieldDef& keyField = info.Fields[static_cast<std::size_t>(key)];
    if (keyField.Size > 0 && static_cast<int>(code.size()) > keyField.Size) return {};
    Query query;
    query.SetSQL("SELECT `" + info.Fields[static_cast<std::size_t>(wanted)].Name + "` FROM `" + info.Name +
                 "` WHERE `" + keyField.Name + "` = :Code");
    query.ParamByName("Code").SetAsString(code);
    query.Open();
    return query.IsEmpty() ? std::string() : Trim(query.Fields(0).AsString());
  } catch (const DbError&) {
    return {};
  }
}

// A code table that is missing or empty cannot judge a code: the run says so
// once, naming the table and how to fill it, and the value is not taken for
// bad data.
bool NoteUnfilledCodeTable(EDICheckContext& context, const std::string& table) {
  const std::string note = UnfilledCodeTableNote(table);
  // An empty note means the table is able to judge, so the caller's "not found" stands. A true
  // result makes the look-up pass.
  if (note.empty()) return false;
  if (std::find(context.CheckMessages.begin(), context.CheckMessages.end(), note) ==
      context.CheckMessages.end())
    context.CheckMessages.push_back(note);
  return true;
}

}  // namespace

bool CheckNotBlank(EDICheckContext& context, const std::string& value) {
  if (!Trim(value).empty()) return true;
  context.FailureText = "此項資料不能為空白。"_b5;
  return false;
}

// The whole trimmed text must be consumed by strtod: "12.5" is a number, while "12a" stops at the
// "a" and is not.
bool IsNumberText(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  return end && *end == '\0';
}

bool CheckNumberFormat(const std::string& value, int digits, int decimals) {
  if (Trim(value).empty()) return true;
  std::string prefix, suffix;
  double number = 0;
  if (!SplitNumberText(value, prefix, number, suffix)) return false;
  // Fifteen significant digits drop trailing zeros, so "12.500" is judged as 12.5. A number of
  // 10^15 or more comes out with an exponent and is refused below.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", number);
  const std::string text = buffer;
  if (text.find('e') != std::string::npos) return false;
  // The limit counts characters, with one for the point when decimals are allowed: 10 digits and 1
  // decimal give 12, which "1234567890.5" just fills. A minus sign uses up one of them.
  const std::size_t limit = static_cast<std::size_t>(digits + decimals + (decimals != 0 ? 1 : 0));
  if (text.size() > limit) return false;
  // The length alone would let integer places borrow from the decimals: with 8 and 2, "123456789"
  // is only 9 characters of 11 but has too many integer digits.
  if (std::fabs(number) >= std::pow(10.0, digits)) return false;
  const std::size_t point = text.find('.');
  return point == std::string::npos || text.size() - point - 1 <= static_cast<std::size_t>(decimals);
}

bool CheckNumberByFormatText(EDICheckContext& context, const std::string& value, const std::string& format) {
  const std::string f = Trim(format);
  const std::size_t point = f.find('.');
  // A part that is not all digits, or has 9 digits or more, counts as 0, which keeps atoi within
  // the range of int.
  auto whole = [](const std::string& text) {
    return AllDigitChars(text) && text.size() < 9 ? std::atoi(text.c_str()) : 0;
  };
  // "10.2" gives 10 digits and 2 decimals. Without a point, substr takes the whole text and
  // decimals is 0.
  const int digits = whole(f.substr(0, point));
  const int decimals = point == std::string::npos ? 0 : whole(f.substr(point + 1, 10));
  if (CheckNumberFormat(value, digits, decimals)) return true;
  context.FailureText = "應該用 "_b5 + std::to_string(digits) + " 位數字及 "_b5 + std::to_string(decimals) +
                        " 位小數以內的數值。"_b5;
  return false;
}

bool CheckFiveCharCode(const std::string& value) {
  if (value.size() != 5) return false;
  for (char c : value)
    if (!(c >= '0' && c <= '9') && !IsCapitalAZ(c)) return false;
  return true;
}

bool LookupCodeTable(EDICheckContext& context, const std::string& table, const std::string& value,
                     const std::string& keyColumn) {
  std::string unit;
  // Only the tariff table carries a statistical unit. CurStatUnit is rewritten on each such
  // look-up, so a code that is not found cannot leave the previous code's unit behind.
  const bool tariff = Big5SameText(table, "CCCode");
  const bool found = FindCodeRow(table, {{keyColumn, Trim(value)}}, false, tariff ? &unit : nullptr);
  if (tariff) context.CurStatUnit = found ? unit : std::string();
  // True does not prove that the code exists: an unfilled table also passes, with its note in
  // CheckMessages.
  return found || NoteUnfilledCodeTable(context, table);
}

bool LookupCodeTableCut(EDICheckContext& context, const std::string& table, const std::string& value) {
  return FindCodeRow(table, {{"Code", Trim(value)}}, true) || NoteUnfilledCodeTable(context, table);
}

bool LookupDeclTypeCode(const std::string& ieType, const std::string& code) {
  // Both columns must match the same row. There is no context here to take a note, so an unfilled
  // table simply gives false.
  return FindCodeRow("VYR0242", {{"IEType", ieType}, {"Code", code}}, false);
}

bool LookupPayMethodCode(const std::string& ieType, const std::string& code) {
  return FindCodeRow("VYR03", {{"IEType", ieType}, {"Code", code}}, false);
}

bool CheckVYR04Code(EDICheckContext& context, const std::string& value) {
  if (LookupCodeTable(context, "VYR04", value)) return true;
  // These modes are accepted even when a filled table has no row for them.
  for (const char* mode : {"O", "Q", "45", "41", "5"})
    if (value == mode) return true;
  return false;
}

bool CheckTwoLettersEightDigits(const std::string& value) {
  const std::string t = Trim(value);
  return t.size() == 10 && IsCapitalAZ(t[0]) && IsCapitalAZ(t[1]) && AllDigitChars(t.substr(2));
}

int DeclNoROCYear(const std::string& declNo) {
  if (declNo.size() < 6 || !AllDigitChars(declNo.substr(4, 2))) return -1;
  const int yy = std::atoi(declNo.substr(4, 2).c_str());
  const int roc = DecodeDate(Today()).Year - 1911;
  // The ROC year with these last two digits nearest today.
  int best = roc - ((roc - yy) % 100 + 100) % 100;
  // More than 50 years back means the next century is nearer: the 16 above becomes 116.
  if (roc - best > 50) best += 100;
  return best;
}

bool CheckFlatDeclNo(EDICheckContext& context, const std::string& value) {
  if (value.size() != 14) return false;
  if (!LookupCodeTable(context, "VYR01", value.substr(0, 2))) return false;
  // The number carries the last two digits of the ROC year: 115 is written 15.
  const int year = DeclNoROCYear(value);
  const int roc = DecodeDate(Today()).Year - 1911;
  // Next year's number is refused too: in ROC year 115 only "15" and "14" pass.
  if (year != roc && year != roc - 1) return false;
  if (!context.CurStoragePlace.empty()) {
    const std::string office = CodeRowColumn("VYR43", context.CurStoragePlace, "BrokerCode");
    // The offices are compared only when the storage place is known and its row names one; an
    // empty office lets the number pass.
    if (!office.empty() && office != value.substr(0, 2)) {
      context.FailureText =
          "收單關別("_b5 + value.substr(0, 2) + ")和貨物貯存所的管轄關別("_b5 + office + ")不同。"_b5;
      return false;
    }
  }
  return true;
}

// The first 13 characters are weighted 13 down to 1, with A to Z counting as 1 to 26, and the last
// character is the check digit. For "AA" and eleven zeros the sum is 13 + 12 = 25, 25 % 13 is 12,
// and the digit is "2".
bool CheckPrefixedCheckDigitNo(EDICheckContext& context, const std::string& value) {
  if (value.size() != 14 || !LookupCodeTable(context, "VYR47", value.substr(0, 2))) return false;
  int sum = 0;
  for (int i = 0; i < 13; ++i) {
    const char c = value[static_cast<std::size_t>(i)];
    int v = 0;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (IsCapitalAZ(c))
      v = c - 'A' + 1;
    else
      return false;
    sum += v * (13 - i);
  }
  // The remainder by 13 can be 10, 11 or 12; the second remainder brings it to one digit.
  return value[13] == static_cast<char>('0' + sum % 13 % 10);
}

bool CheckMasterAWBNo(EDICheckContext& context, const std::string& value) {
  const std::string t = Trim(value);
  if (t.size() == 12) {
    if (!LookupCodeTable(context, "VYR28", t.substr(0, 3))) {
      context.FailureText = "主提單號碼(MAWB)的前三碼不對，應為航空公司的代碼。"_b5;
      return false;
    }
    // Characters 5 to 11 are the serial and character 12 is its remainder by 7: 1234567 % 7 is 5,
    // so the number ends in "12345675".
    const std::string serial = t.substr(4, 7);
    if (!AllDigitChars(serial) || !AllDigitChars(t.substr(11, 1)) ||
        std::atol(serial.c_str()) % 7 != t[11] - '0') {
      context.FailureText = "主提單號碼 (MAWB No.) 不對。"_b5;
      return false;
    }
    return true;
  }
  // "NIL" in either case stands in for a number; other lengths fail, with separate texts for blank
  // and wrong length.
  if (Big5UpperCase(t) == "NIL") return true;
  context.FailureText =
      t.empty() ? "主提單號碼不可為空白。"_b5 : "主提單號碼 (MAWB No.) 的長度需為 12 碼。"_b5;
  return false;
}

// Only the country "TW" yields a kind. "US" tests characters 7 and 8 against the state table, and
// other countries pass with whatever value they have.
bool IdentifyPartyID(EDICheckContext& context, std::string& kind, const std::string& country,
                     const std::string& partyWord, const std::string& value) {
  kind.clear();
  if (country == "TW") {
    if (value.empty()) return false;
    // The order matters: a number of 10 or 8 characters that fails its own check still goes on to
    // the test for two capitals followed by digits.
    if (value.size() == 10 && CheckPersonalIDNo(value)) {
      kind = "174";
      return true;
    }
    if (value.size() == 8 && CheckBusinessIDNo(value)) {
      kind = "186";
      return true;
    }
    if (value.size() <= 2) return false;
    if (!IsCapitalAZ(value[0]) || !IsCapitalAZ(value[1])) {
      context.FailureText = "護照號碼或其他號碼的前 1, 2 碼需為英文字母，其餘為數字。"_b5;
      return false;
    }
    if (!AllDigitChars(value.substr(2))) return false;
    kind = "187";
    return true;
  }
  if (country == "US") {
    if (value.size() >= 8 && LookupCodeTable(context, "VYR34", value.substr(6, 2))) return true;
    context.FailureText = partyWord + "國別代號等於 US，則統一編號第 7, 8 碼應為美國州別代碼。"_b5;
    return false;
  }
  return true;
}

TDateTime ParseEDIDate(const std::string& text) {
  if (!AllDigitChars(text) || (text.size() != 8 && text.size() != 6)) return 0;
  int year = 0, month = 0, day = 0;
  if (text.size() == 8) {
    year = std::atoi(text.substr(0, 4).c_str());
    month = std::atoi(text.substr(4, 2).c_str());
    day = std::atoi(text.substr(6, 2).c_str());
  } else {
    // Two-digit years take the century window of the platform's date reading.
    const int yy = std::atoi(text.substr(0, 2).c_str());
    year = yy < 50 ? 2000 + yy : 1900 + yy;
    month = std::atoi(text.substr(2, 2).c_str());
    day = std::atoi(text.substr(4, 2).c_str());
  }
  TDateTime date = 0;
  // 0 is the answer for an impossible date, and the import and transit rules test for it.
  return TryEncodeDate(year, month, day, date) ? date : 0;
}

std::string ReadHeaderFirstLine(const EDICheckContext& context, int entryNo) {
  const auto it = context.HeaderFields.find(entryNo);
  return it == context.HeaderFields.end() || it->second.empty() ? std::string() : it->second.front();
}

double ReadHeaderNumber(const EDICheckContext& context, int entryNo) {
  std::string prefix, suffix;
  double number = 0;
  // The result is not tested: number starts at 0, so a header line that leaves it untouched reads
  // the same as a written 0.
  SplitNumberText(ReadHeaderFirstLine(context, entryNo), prefix, number, suffix);
  return number;
}

bool GenericNumberFormat(int ruleNo, int& digits, int& decimals) {
  static constexpr int kFormats[15][2] = {{1, 4},  {3, 5},  {8, 0},  {8, 2},  {9, 1},
                                          {10, 0}, {10, 1}, {10, 2}, {12, 0}, {12, 2},
                                          {15, 0}, {9, 4},  {1, 5},  {5, 2},  {12, 6}};
  // The range must stay in step with the rows of kFormats, as it is the only guard of the index.
  // Rule 208 reads row 7, which is 10 digits and 2 decimals.
  if (ruleNo < 201 || ruleNo > 215) return false;
  digits = kFormats[ruleNo - 201][0];
  decimals = kFormats[ruleNo - 201][1];
  return true;
}

bool RunGenericRule(EDICheckContext& context, int ruleNo, const std::string& value, const std::string&) {
  auto code = [&](const std::string& table) { return LookupCodeTable(context, table, value); };
  auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  int digits = 0, decimals = 0;
  if (GenericNumberFormat(ruleNo, digits, decimals)) return CheckNumberFormat(value, digits, decimals);
  // For these rules the number less 100 names the table: 107 checks VYR07 and 146 checks VYR46.
  // Rules that need another column, a second key or a cut value are kept out and handled in the
  // switch.
  if ((ruleNo >= 107 && ruleNo <= 127 && ruleNo != 119) || (ruleNo >= 131 && ruleNo <= 146) ||
      (ruleNo >= 148 && ruleNo <= 150) || ruleNo == 101 || ruleNo == 105)
    return code("VYR" + twoDigits(ruleNo - 100));
  switch (ruleNo) {
    case 1: return CheckTwoLettersEightDigits(value);
    case 2: return CheckPersonalIDNo(value);
    case 3: return CheckBusinessIDNo(value);
    case 4: return CheckFlatDeclNo(context, value);
    case 5:
    case 157: return CheckMasterAWBNo(context, value);
    case 7: return CheckContainerNo(false, value);
    case 102: return LookupDeclTypeCode(context.PairIEType, value);
    case 103: return LookupPayMethodCode(context.PairIEType, value);
    case 104: return CheckVYR04Code(context, value);
    case 106: return LookupCodeTableCut(context, "VYR06", value);
    case 119: return code("VYR19");
    case 128: return LookupCodeTable(context, "VYR28", value, "IATA");
    // Both numbers share one table, so the "number less 100" naming would not find it.
    case 129:
    case 130: return code("VYR2930");
    case 147: return code("VYR47");
    case 151: return CheckFullCCCode(value);
    case 152: return code("Port");
    case 153: return code("VCode");
    case 154: return LookupCodeTable(context, "Bank", value, "BankCode");
    case 155: return code("SubBank");
    case 156: return CheckPrefixedCheckDigitNo(context, value);
    case 900: return CheckNumberByFormatText(context, value, context.FieldFormat);
    case 901: return CheckNotBlank(context, value);
    default: return true;
  }
}

}  // namespace vyr
