/*
 * Tests header entries read from the work folder against short format codes and writes each
 * failure to the check memo as an error. Check fetches the text, settles whether it may be empty,
 * then picks one test by the format, handing numbers to CheckNumber and table codes to CheckCode.
 * The caption and entry number it stores first are what AddPartnerCheckLine puts on the findings
 * that follow, so an object runs one check at a time. Check returns no result; callers look in the
 * memo.
 */
#include "edi/etrade/checks/PartnerFieldCheck.h"

#include "common/datafile/HeaderFields.h"
#include "common/dates/Dates.h"
#include "common/declaration/Validators.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/checks/FieldValueCheck.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The proposal number, whose first eight characters are the sender's
// business number.
constexpr int kProposalNumberEntry = 15680;

// A text that ParseDateText accepts passes whatever its year. Only the looser second parse is held
// to 1950 through 2050, so a result outside that span counts as no date.
bool IsDateText(const std::string& value) {
  TDateTime date = 0;
  if (ParseDateText(value, date)) return true;
  date = ParseDateAnyPattern(value);
  return date >= EncodeDate(1950, 1, 1) && date <= EncodeDate(2050, 12, 31);
}

// Signs, blanks and other non-digits give the fallback, so stoi sees plain digits only and can
// throw only when the number is too large for an int.
int DigitsOf(const std::string& text, int fallback) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
  return std::stoi(text);
}

}  // namespace

PartnerFieldCheck::PartnerFieldCheck(CheckMemo& memo, std::string workFolder, std::string mode,
                                     std::string codeDatabase)
    : memo_(memo),
      workFolder_(std::move(workFolder)),
      mode_(std::move(mode)),
      codeDatabase_(std::move(codeDatabase)) {}

// Reads the entry anew on each call and leaves caption_ and entry_ alone, so it can be called
// between checks without moving later findings to another entry.
std::string PartnerFieldCheck::EntryValue(int entry) const {
  return Trim(ReadEntryFieldIn(workFolder_, entry));
}

void PartnerFieldCheck::AddPartnerCheckLine(const std::string& message, const std::string& data) {
  // Entry 21851 gives 851 for the trade-facilitation sender and 0 for the single-window sender.
  const int number = sender_ == PartnerSender::TradeFacilitation ? entry_ % 1000 : 0;
  memo_.Field = CheckedField{mode_, caption_, "E" + std::to_string(entry_), number};
  memo_.AddCheckLine(true, message, -1, data);
}

void PartnerFieldCheck::AddFindingOn(const char* caption, int entry, const std::string& message,
                                     const std::string& data) {
  // The caption and entry stay set after the call, so a direct AddPartnerCheckLine reports on this
  // entry until the next Check or AddFindingOn.
  caption_ = Utf8ToBig5(caption);
  entry_ = entry;
  AddPartnerCheckLine(message, data);
}

void PartnerFieldCheck::Check(const PartnerFieldRule& rule, const std::string* given) {
  caption_ = Utf8ToBig5(rule.Caption);
  entry_ = rule.Entry;
  std::string format = rule.Format;
  std::string value;
  if (given) {
    value = *given;
  } else if (format == "1st" || format == "2-n" || format == "A10") {
    std::vector<std::string> lines;
    ReadEntryLinesIn(workFolder_, rule.Entry, lines, true);
    if (format == "A10") {
      for (const std::string& line : lines) value += (value.empty() ? "" : "\r\n") + line;
      // Too many lines give one finding and skip the length test; otherwise only the first line
      // over 79 characters is reported. The format stays "A10", which no test further down
      // matches, so these limits have to be applied here.
      if (lines.size() > 10) {
        AddPartnerCheckLine("此資料不可超過 10 行 !"_b5, value);
      } else {
        for (const std::string& line : lines) {
          if (Big5CharCount(line) <= 79) continue;
          AddPartnerCheckLine("此行資料長度不可超過 79 字元 !"_b5, line);
          break;
        }
      }
    } else if (format == "1st") {
      value = lines.empty() ? std::string() : Trim(lines.front());
    } else {
      // Starts at the second line: "A", "B", "C" gives "B C", and a single line gives an empty
      // value.
      for (std::size_t i = 1; i < lines.size(); ++i) value += (i > 1 ? " " : "") + Trim(lines[i]);
    }
    // From here on the picked or joined text is measured against MaxLen like a plain "A" entry.
    if (format != "A10") format = "A";
  } else {
    value = EntryValue(rule.Entry);
  }
  // Eight leading zeros stand where the business number belongs. The check goes on afterwards, so
  // the same entry can also get a finding from its format.
  if (rule.Entry == kProposalNumberEntry && value.rfind("00000000", 0) == 0)
    AddPartnerCheckLine(caption_ + "內的統一編號必須輸入 !"_b5, value);
  // An empty optional entry ends here, so the tests below can rely on at least one character.
  if (value.empty()) {
    if (rule.Required) AddPartnerCheckLine(caption_ + "的資料必須輸入 !"_b5, "");
    return;
  }
  if (format == "A") {
    // Bytes are counted, not characters: a Chinese character takes two in Big5, so a MaxLen of 40
    // holds 20 of them.
    if (static_cast<int>(value.size()) > rule.MaxLen)
      AddPartnerCheckLine("資料長度超過 "_b5 + std::to_string(rule.MaxLen) + " Bytes !", value);
  } else if (format == "BanCode") {
    // A leading capital letter marks a personal ID; anything else is tested as a business number.
    if (value[0] < 'A' || value[0] > 'Z') {
      if (!CheckBusinessIDNo(value)) AddPartnerCheckLine("此統一編號不符合統一編號編碼規則 !"_b5, value);
    } else if (!CheckPersonalIDNo(value)) {
      AddPartnerCheckLine("此身分證字號不符合身分證字號編碼規則 !"_b5, value);
    }
  } else if (format == "D") {
    if (!IsDateText(value)) AddPartnerCheckLine(caption_ + "不是一個正確的日期資料 !"_b5, value);
  } else if (format.rfind('N', 0) == 0 && format.size() > 1 && format[1] >= '0' && format[1] <= '9') {
    // The digit required after "N" keeps table names that begin with N out of this branch. It has
    // to come before the test for a point, which "N13.2" would meet as well.
    CheckNumber(format, value);
  } else if (format.find('/') != std::string::npos) {
    // Whole members only: "1/5" is no member of "1/5/9".
    if (!IsFieldListMember("/" + format + "/", value))
      AddPartnerCheckLine(caption_ + "必須是 "_b5 + format + " 的其中之一 !"_b5, value);
  } else if (format.find('.') != std::string::npos) {
    CheckCode(format, value);
  }
}

void PartnerFieldCheck::CheckNumber(const std::string& format, const std::string& value) {
  const std::size_t point = format.find('.');
  // "N13.2" gives total 13 and decimals 2. Without a point the decimals default to 2, so "N5"
  // leaves 3 digits for the whole part.
  const int total =
      DigitsOf(format.substr(1, point == std::string::npos ? std::string::npos : point - 1), 13);
  const int decimals = point == std::string::npos ? 2 : DigitsOf(format.substr(point + 1), 2);
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(value, prefix, number, unit);
  // Zero is accepted only when written as "0"; any other text that comes out as 0 is reported.
  if (number == 0) {
    if (value != "0") AddPartnerCheckLine("必須填入一個正確的數值 !"_b5, value);
    return;
  }
  if (number < 0) return;
  // A percentage is measured as its fraction: 12.5% becomes 0.125, with three decimals and one
  // whole digit.
  if (Trim(unit) == "%") number /= 100;
  const std::string plain = FloatToPlainText(number);
  const std::size_t dot = plain.find('.');
  const int places = dot == std::string::npos ? 0 : static_cast<int>(plain.size() - dot - 1);
  const int whole = static_cast<int>(dot == std::string::npos ? plain.size() : dot);
  if (places > decimals)
    AddPartnerCheckLine(decimals == 0 ? "不可以有小數位 !"_b5
                                      : "資料的小數位數超過 "_b5 + std::to_string(decimals) + " 位 !"_b5,
                        value);
  // Under "N13.2" the number 123456789012.5 has 12 whole digits against 11 allowed and is reported
  // here, though its one decimal passes.
  if (whole > total - decimals)
    AddPartnerCheckLine("數值的整數部份超過可傳輸的位數 "_b5 + std::to_string(total - decimals) + " !",
                        value);
}

// The table and column are looked up in the database before the query, so
// that a missing code table is a finding of the run and not an error that
// ends it.
void PartnerFieldCheck::CheckCode(const std::string& format, const std::string& value) {
  const std::size_t point = format.find('.');
  const std::string table = format.substr(0, point), column = format.substr(point + 1);
  const std::string notFound = "在 "_b5 + table + " 的 "_b5 + column + " 找不此資料 !"_b5;
  try {
    auto db = FindDatabase(codeDatabase_);
    if (!db || !db->TableExists(table))
      return AddPartnerCheckLine("找不到 "_b5 + table + " 資料庫 !"_b5, value);
    const TableInfo& info = db->Describe(table);
    const int index = info.FieldIndex(column);
    if (index < 0) return AddPartnerCheckLine(notFound, value);
    const FieldDef& field = info.Fields[static_cast<std::size_t>(index)];
    // A value longer than the column cannot be stored in it, so it is reported without a query. A
    // size of 0 or less sets no limit.
    if (field.Size > 0 && static_cast<int>(value.size()) > field.Size)
      return AddPartnerCheckLine(notFound, value);
    Query query(codeDatabase_);
    // Table and column are spelled as the database describes them. The value is bound as a
    // parameter, so quote marks in it do not alter the statement.
    query.SetSQL("Select `" + field.Name + "` From `" + info.Name + "` Where `" + field.Name + "` = :Code");
    query.ParamByName("Code").SetAsString(value);
    query.Open();
    if (query.IsEmpty()) AddPartnerCheckLine(notFound, value);
  } catch (const DbError&) {
    // A database error becomes a finding on this entry, and the caller can go on with its next
    // rule.
    AddPartnerCheckLine("開啟 "_b5 + table + " 失敗 !"_b5, value);
  }
}

}  // namespace vyr
