/*
 * Checks one prepared value against one field-map row and reports what is wrong to the check memo.
 * CheckFieldValue builds a short-lived ValueRules, whose Check tests for a mandatory value and
 * then picks the rules by the row's type letter, where letter case matters. Most types pass
 * through Length first and then through a list, code table, number or identity check. Failures
 * usually go through Fail, which adds the finding and returns false, so a value can gather more
 * than one finding.
 */
#include "edi/etrade/checks/FieldValueCheck.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "common/dates/Dates.h"
#include "common/declaration/Validators.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/SendLog.h"
#include "platform/db/Database.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// One value under the rules of one row; each check adds its own findings.
class ValueRules {
 public:
  // Record and services are kept by reference, so both must outlive the object.
  ValueRules(CheckMemo& memo, const XNoMapRecord& record, int lineNo, bool strict,
             const FieldValueServices& services)
      : memo_(memo), record_(record), lineNo_(lineNo), strict_(strict), services_(services) {}

  bool Check(const std::string& value);

 private:
  // Returns false so that a rule can report and fail in one expression. A line number of 0 becomes
  // -1, the memo's value for no line.
  bool Fail(const std::string& message, const std::string& value, bool isError = true) {
    memo_.AddCheckLine(isError, message, lineNo_ > 0 ? lineNo_ : -1, value);
    return false;
  }
  bool Length(const std::string& value);
  bool List(const std::string& value);
  bool CodeTable(const std::string& value);
  bool CodeTableWord(const std::string& table, const std::string& field, const std::string& value);
  bool DateOrTime(const std::string& value);
  bool Integer(const std::string& value);
  bool Real(const std::string& value);
  bool DigitsOnly(const std::string& value);
  bool TariffCode(const std::string& value);
  bool PostalCode(const std::string& value);

  CheckMemo& memo_;
  const XNoMapRecord& record_;
  int lineNo_;
  bool strict_;
  const FieldValueServices& services_;
};

// Empty text passes, so callers that need digits to be present must check the length as well.
bool IsDigitsOnlyText(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Counts the bytes of the trimmed text, so a Chinese character in Big5 counts as two. A MaxLen of
// 0 sets no upper limit, and a MinLen of 0 lets a blank value pass.
bool ValueRules::Length(const std::string& value) {
  const int len = static_cast<int>(Trim(value).size());
  if (len < record_.MinLen) {
    if (len == 0) return Fail("此欄位不可為空白 ! "_b5, value);
    return Fail("此欄位資料太短，不可小於 "_b5 + std::to_string(record_.MinLen) + " ! ", value);
  }
  if (record_.MaxLen > 0 && len > record_.MaxLen) {
    const std::string where =
        lineNo_ > 0 ? "此欄位的第 "_b5 + std::to_string(lineNo_) + " 行資料"_b5 : "此欄位資料"_b5;
    const std::string message = where + "太長，不可大於 "_b5 + std::to_string(record_.MaxLen) + " ! ";
    // With MaxLen 20, a value of 25 bytes passes with a warning here; under strict it fails below.
    if (!strict_) {
      memo_.AddCheckLine(false, message, lineNo_ > 0 ? lineNo_ : -1, value);
      return true;
    }
    // The cut-out types only warn, but the value still fails under strict.
    const bool cutOut = record_.DType == "a" || record_.DType == "u";
    return Fail(message, value, !cutOut);
  }
  return true;
}

bool ValueRules::List(const std::string& value) {
  const std::string& format = record_.Format;
  if (IsFieldListMember(format, value)) return true;
  // The outer separators are taken off for the message: "/1/5/9/" becomes "1/5/9", while a single
  // choice such as "/N/" becomes "N" and gets the wording for one value.
  const std::string inner = format.size() >= 2 ? format.substr(1, format.size() - 2) : std::string();
  if (Big5Find(inner, "/") == std::string::npos) return Fail("資料必須是 "_b5 + inner + " 。"_b5, value);
  return Fail("資料必須是 "_b5 + format + " 的其中之一。"_b5, value);
}

// The table and field a code-table format names; false when the format has
// an opening bracket without a closing one.
bool SplitCodeTableFormat(const std::string& format, std::string& table, std::string& field) {
  // "Unit" means column Code of table Unit, "Unit[Name]" its column Name, and "Unit[*]" the column
  // named like the table.
  const std::size_t open = Big5Find(format, "[");
  if (open == std::string::npos) {
    table = Trim(format);
    field = "Code";
    return true;
  }
  const std::size_t close = Big5Find(format, "]", open);
  if (close == std::string::npos) return false;
  table = Trim(format.substr(0, open));
  field = Trim(format.substr(open + 1, close - open - 1));
  if (field == "*") field = table;
  return true;
}

bool ValueRules::CodeTable(const std::string& value) {
  const std::string& format = record_.Format;
  // A blank value passes here; whether one is allowed was settled by the mandatory test in Check.
  if (Trim(value).empty()) return true;
  if (Trim(format).empty()) return Fail("沒有定義資料庫的名稱。"_b5, value);
  // The names come from the editable field map: they are used only when the
  // code database really has that table and column.
  std::string table, field;
  // The names are put into the SQL text as they are, so they must be plain identifiers before
  // anything else uses them.
  bool known =
      SplitCodeTableFormat(format, table, field) && IsValidIdentifier(table) && IsValidIdentifier(field);
  std::shared_ptr<Database> database;
  if (known) {
    try {
      database = FindDatabase(services_.CodeDatabase);
      known = database && database->TableExists(table) && database->Describe(table).FieldIndex(field) >= 0;
    } catch (const std::exception&) {
      known = false;
    }
  }
  if (!known) return Fail("開啟 "_b5 + format + " 資料庫失敗 !"_b5, value);
  // A word longer than the column cannot be in the table, so it is reported as not found without a
  // query.
  const int size = database->Describe(table).Fields[database->Describe(table).FieldIndex(field)].Size;
  auto checkWord = [&](const std::string& word) {
    if (size > 0 && static_cast<int>(word.size()) > size)
      return Fail("在 "_b5 + format + " 資料庫中找不到此值。"_b5, word);
    return CodeTableWord(table, field, word);
  };
  // For these formats the value is a list of codes parted by blanks, and each word is looked up
  // and reported on its own; otherwise the whole trimmed value is one code.
  if (Big5Find(format, "101_5") == std::string::npos) return checkWord(Trim(value));
  std::string list = Trim(value);
  while (Big5Find(list, "  ") != std::string::npos) list = Big5ReplaceAll(list, "  ", " ");
  bool passed = true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = Big5Find(list, " ", start);
    const std::string word = list.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!word.empty()) passed = checkWord(word);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return passed;
}

bool ValueRules::CodeTableWord(const std::string& table, const std::string& field, const std::string& value) {
  bool found = false;
  try {
    Query query(services_.CodeDatabase);
    // Names cannot be bound as parameters, hence the identifier check in CodeTable; the value
    // itself is bound.
    query.SetSQL("SELECT `" + field + "` FROM `" + table + "` WHERE `" + field + "` = :value");
    query.ParamByName("value").SetAsString(value);
    query.Open();
    // The text is compared again here because a database may treat values as equal that differ in
    // letter case.
    for (; !query.Eof() && !found; query.Next()) found = query.Fields(0).AsString() == value;
  } catch (const std::exception&) {
    return Fail("開啟 "_b5 + record_.Format + " 資料庫失敗 !"_b5, value);
  }
  return found || Fail("在 "_b5 + record_.Format + " 資料庫中找不到此值。"_b5, value);
}

bool ValueRules::DateOrTime(const std::string& value) {
  const std::string& format = record_.Format;
  if (format == "ee/mm/dd" || format == "eee/mm/dd" || format == "yyyy/mm/dd") {
    TDateTime date = 0;
    // Either parser is enough, so a date need not follow the very pattern the map names.
    if (ParseDateText(Trim(value), date) || ParseDateAnyPattern(Trim(value)) != 0) return true;
    return Fail("日期格式不對 !"_b5, value);
  }
  if (format == "hh:mm") {
    std::int64_t hours = 0, minutes = 0;
    // Taken by position: "08:30" gives hours from the first two characters and minutes from the
    // fourth on. A shorter text has no minutes and fails.
    const bool numbers = TryTextToInt(Trim(value.substr(0, 2)), hours) &&
                         TryTextToInt(Trim(value.size() > 3 ? value.substr(3) : std::string()), minutes);
    if (numbers && hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59) return true;
    return Fail("時間格式不對 !"_b5, value);
  }
  return Fail("XNoMap2 內沒有設定日期或時間格式 !"_b5, value);
}

bool ValueRules::Integer(const std::string& value) {
  const std::string& type = record_.DType;
  const std::string message = "此欄位必須是正確的正整數 !"_b5;
  if (type == "N" || type == "I") {
    std::string prefix, suffix;
    double number = 0;
    const bool found = SplitNumberText(value, prefix, number, suffix);
    // A value without any number has nothing to count for a count that may be 0.
    if (!found && type == "I") return false;
    // A minus anywhere in the text rejects the value, even one that is not part of the number.
    const bool sign = Big5Find(value, "-") != std::string::npos;
    if (!found || sign || number != std::floor(number) || (type == "N" ? number <= 0 : number < 0))
      return Fail(message, value);
    // The length limits apply to the number alone, so the "12" of "12 PCS" counts as two. A length
    // failure adds its own finding before this one.
    if (!Length(FloatToPlainText(number))) return Fail(message, value);
    return true;
  }
  std::int64_t number = 0;
  if (!TryTextToInt(Trim(value), number)) return Fail(message, value);
  if (!Length(std::to_string(number))) return Fail(message, value);
  if (type == "n" ? number <= 0 : number < 0) return Fail(message, value);
  return true;
}

bool ValueRules::Real(const std::string& value) {
  const std::string& type = record_.DType;
  const std::string& format = Trim(record_.Format);
  // "Fn.m": n integer digits and m decimals; without a point n alone.
  std::int64_t n = 0, m = 0;
  if (!format.empty()) {
    const std::size_t point = format.find('.');
    // A leading letter is dropped, so "F10.2" and "10.2" both give n = 10 and m = 2.
    const std::string body = (format[0] >= '0' && format[0] <= '9') ? format : format.substr(1);
    const std::size_t bodyPoint = body.find('.');
    const bool ok = point == std::string::npos ? TryTextToInt(body, n)
                                               : TryTextToInt(body.substr(0, bodyPoint), n) &&
                                                     TryTextToInt(body.substr(bodyPoint + 1), m);
    if (!ok) return Fail("XNoMap 的實數格式錯誤 !"_b5, record_.Format);
  }
  const std::string message = (n != 0 || m != 0) ? "此欄位必須是正確的正實數，且整數"_b5 + std::to_string(n) +
                                                       "位，"_b5 + "小數"_b5 + std::to_string(m) + "位 !"_b5
                                                 : "此欄位必須是正確的正實數。"_b5;
  double number = 0;
  bool readable = false;
  // F and Z find the number within other text but refuse any minus; f and z must be a number as a
  // whole. F and f demand more than 0, and Z and z accept 0.
  if (type == "F" || type == "Z") {
    std::string prefix, suffix;
    readable = SplitNumberText(value, prefix, number, suffix) && Big5Find(value, "-") == std::string::npos;
  } else {
    readable = TryTextToFloat(Trim(value), number);
  }
  if (!readable || (type == "F" || type == "f" ? number <= 0 : number < 0)) return Fail(message, value);
  std::string text = FloatToPlainText(number);
  // Measures the number as it was written instead of as reformatted: "1,234.50 KG" loses its
  // comma, the letters turn into blanks, and "1234.50" remains with both decimals counted. Text
  // that no longer reads as a number keeps the reformatted form.
  if (services_.PlainNumbers) {
    std::string cleaned;
    for (char c : Big5ReplaceAll(value, ",", "")) cleaned += (c >= '0' && c <= '9') || c == '.' ? c : ' ';
    cleaned = Trim(cleaned);
    double written = 0;
    if (TryTextToFloat(cleaned, written)) text = cleaned;
  }
  if (!Length(text)) return Fail(message, value);
  if (n > 0 || m > 0) {
    const std::size_t point = text.find('.');
    const std::size_t whole = point == std::string::npos ? text.size() : point;
    const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    // With n = 10 and m = 2, "1234.567" fails for its three decimals. An n of 0 leaves the integer
    // digits free, but an m of 0 beside a positive n allows no decimals.
    if ((n > 0 && whole > static_cast<std::size_t>(n)) || decimals > static_cast<std::size_t>(m))
      return Fail(message, value);
  }
  return true;
}

bool ValueRules::DigitsOnly(const std::string& value) {
  return IsDigitsOnlyText(value) || Fail("此欄位只能輸入數字 !"_b5, value);
}

bool ValueRules::TariffCode(const std::string& value) {
  const std::string code = Trim(value);
  const int len = static_cast<int>(code.size());
  bool passed = false;
  // Eleven characters get the full code check. Other lengths are tested against the limits again,
  // because Length lets a long value through with a warning when not strict.
  if (len == 11)
    passed = CheckFullCCCode(code);
  else
    passed = len >= record_.MinLen && (record_.MaxLen <= 0 || len <= record_.MaxLen) && DigitsOnly(code);
  return passed || Fail("貨品分類號列(稅則號列)錯誤 !"_b5, value);
}

bool ValueRules::PostalCode(const std::string& value) {
  const std::string code = Trim(value);
  // The length is tested first, since the digit test alone would accept an empty code.
  if (code.size() != 3 && code.size() != 5) return Fail("郵遞區號必須是 3 碼或 5 碼 !"_b5, value);
  return IsDigitsOnlyText(code) || Fail("郵遞區號只能是數字 !"_b5, value);
}

// The mandatory test comes first and ends the check, so a missing value gives one finding whatever
// its type. A type not listed here fails without a finding.
bool ValueRules::Check(const std::string& value) {
  const std::string trimmed = Trim(value);
  if (record_.IsM && trimmed.empty()) return Fail("此欄位必須有資料 !"_b5, value);
  const std::string& type = record_.DType;
  if (type.empty()) return Length(value);
  if (type == "A" || type == "a") return Length(value) && List(value);
  if (type == "C") return Length(value) && TariffCode(value);
  if (type == "K")
    return Length(value) && services_.DeclNoTables && ValidateDeclNo(memo_, value, *services_.DeclNoTables);
  if (type == "1") return Length(value) && ValidateDocumentNo(memo_, value);
  if (type == "2") return Length(value) && ValidatePhoneNo(memo_, value);
  if (type == "3") return Length(value) && ValidateEMail(memo_, value);
  if (type == "4") return Length(value) && ValidateIDNo(memo_, value);
  if (type == "5")
    return Length(value) && services_.Context &&
           ValidateMessageNo(memo_, trimmed, *services_.Context, services_.MessageNo);
  if (type == "6") return Length(value) && PostalCode(value);
  if (type == "U" || type == "u") {
    if (!Length(value)) return false;
    if (record_.Format.empty()) return true;
    // The format decides: a "/" makes it a list of choices, anything else names a code table.
    return Big5Find(record_.Format, "/") != std::string::npos ? List(value) : CodeTable(value);
  }
  if (type == "T") return CodeTable(value);
  if (type == "D") return DateOrTime(value);
  if (type == "N" || type == "I" || type == "n" || type == "i") return Integer(value);
  if (type == "F" || type == "Z" || type == "f" || type == "z") return Real(value);
  if (type == "X" || type == "x") return true;
  if (type == "0") {
    if (!DigitsOnly(value)) return false;
    // An optional blank value passes without the length check, so a minimum length does not make
    // the field mandatory.
    return !(record_.IsM || !trimmed.empty()) || Length(value);
  }
  return false;
}

}  // namespace

bool IsFieldListMember(const std::string& format, const std::string& value) {
  if (format.empty()) return true;
  // Whole members only: a value holding the separator ("1/5") is no member
  // of "/1/5/9/" even though its text occurs there.
  const std::string wanted = Trim(value);
  if (Big5Find(wanted, "/") != std::string::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = Big5Find(format, "/", start);
    const std::string member = format.substr(start, at == std::string::npos ? std::string::npos : at - start);
    // A member needs a separator on both sides. In "/1/5/9/" the value "5" is found between
    // positions 2 and 4; text before the first or after the last "/" does not count. A blank value
    // matches only an empty member, as in "//1/".
    if (member == wanted && (start > 0 && at != std::string::npos)) return true;
    if (at == std::string::npos) return false;
    start = at + 1;
  }
}

// lineNo counts from 1 within a multi-line field, and 0 means the value has no line of its own.
bool CheckFieldValue(CheckMemo& memo, const XNoMapRecord& record, const std::string& value, int lineNo,
                     bool strict, const FieldValueServices& services) {
  return ValueRules(memo, record, lineNo, strict, services).Check(value);
}

}  // namespace vyr
