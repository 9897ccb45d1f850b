/*
 * Makes export file names out of patterns and picks the next running number for them.
 * BuildExportFileName expands references first, then square-bracket tokens, angle-bracket field
 * numbers, keywords and finally the number. The tokens 序號, 報關日期, 報單號碼 and 箱號 only leave their
 * option in TokenOptions and put the bare keyword back for a later step to replace. The number is
 * found by searching a folder or the FileMgr table for the finished name with a wildcard in the
 * number's place. A DbError in the queries made here is swallowed, and the name is built with what
 * is known by then.
 */
#include "common/files/ExportFileNames.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileNameReferences.h"
#include "common/text/Big5Text.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Options of the bracketed tokens whose value is put in with the keywords.
struct TokenOptions {
  // Digits of the running number: 3 gives 001, 002 and so on.
  int NumberWidth = 3;
  // Pattern of the names to count among; empty means the name being built.
  std::string StemPattern;
  std::string DatePattern = "yyyymmdd";
  // What becomes of the blanks in the declaration number: "S" keeps them, "s" removes them, "+"
  // writes a plus sign, and any other text an underscore.
  std::string NumberOption;
  int BoxWidth = 3;
};

// The first row of Company (of the current VAN account when the table keeps
// firms per account), read once per name.
struct CompanyRow {
  // All three stay empty when no row fits or the table cannot be read.
  std::string BrokerBox, BusinessID, ShortName;
};

CompanyRow ReadCompanyRow() {
  CompanyRow row;
  try {
    Table company("Company");
    company.SetOpenMode(OpenMode::ReadOnly);
    company.Open();
    Field* vanId = Global.CompanyHasVanId ? company.FindField("VANID") : nullptr;
    for (company.First(); !company.Eof(); company.Next()) {
      // Without the account switch or the VANID column no row is skipped, and the first one is
      // taken.
      if (vanId && vanId->AsString() != Global.VANID) continue;
      auto text = [&company](const char* name) {
        // A column the table does not have gives empty text instead of an error.
        Field* field = company.FindField(name);
        return field ? Trim(field->AsString()) : std::string();
      };
      row.BrokerBox = text("BrokerBox");
      row.BusinessID = text("BusinessID");
      row.ShortName = text("ShortName");
      break;
    }
  } catch (const DbError&) {
  }
  return row;
}

bool DigitsOnly(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    // The cast is needed because isdigit is undefined for negative values, which the bytes of
    // Chinese text can have as plain char.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

int NumberOrZero(std::string_view text) {
  // Nine digits at most, since ten can exceed the range of int and make stoi throw.
  return DigitsOnly(text) && text.size() <= 9 ? std::stoi(std::string(text)) : 0;
}

// Positive whole number of a field reference; 0 when it is none.
int EntryNumber(const std::string& text) {
  const std::string t = Trim(text);
  return DigitsOnly(t) && t.size() <= 9 ? std::stoi(t) : 0;
}

std::string HeaderValue(int entryNo) {
  return entryNo > 0 ? SafeFileNamePart(ReadExportEntryField(entryNo)) : "";
}

std::string RoleValue(int code) {
  const int entryNo = Global.Roles.EY[code];
  return entryNo > 0 ? SafeFileNamePart(ReadExportEntryField(entryNo)) : "";
}

// Replaces one occurrence only, so a keyword written twice in a pattern stays in the name the
// second time. The result tells the caller whether the keyword was there at all.
bool ReplaceFirst(std::string& text, const std::string& keyword, const std::string& value) {
  const std::size_t at = Big5Find(text, keyword);
  if (at == std::string::npos) return false;
  text.replace(at, keyword.size(), value);
  return true;
}

// One character for 1 to 9, then A, B, C ... for 10 upward.
char DigitOrLetter(int n) { return n < 10 ? static_cast<char>('0' + n) : static_cast<char>('A' + n - 10); }

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Any other bracketed text is a date-time pattern; "MMM"/"MMMM" write the
// English month names in capitals.
std::string DateTimePatternValue(std::string pattern, TDateTime now) {
  const int month = DecodeDate(now).Month;
  const std::string longName = "\"" + Upper(kLongMonthNames[month - 1]) + "\"";
  const std::string shortName = "\"" + Upper(kShortMonthNames[month - 1]) + "\"";
  // The longer pattern goes first; "MMM" would otherwise match inside "MMMM" and leave one M over.
  pattern = Big5ReplaceAll(pattern, "MMMM", longName);
  pattern = Big5ReplaceAll(pattern, "MMM", shortName);
  return FormatROCDate(pattern, now);
}

std::string BracketTokenValue(const std::string& token, TokenOptions& options) {
  std::string option = token;
  std::string head;
  SplitAtFirstPoint(option, head);
  // Looked up in the whole token, so that a keyword without a point keeps the default options.
  const bool hasOption = Big5Find(token, ".") != std::string::npos;
  static const std::string kNumber = "序號"_b5, kDate = "報關日期"_b5, kDeclNo = "報單號碼"_b5,
                           kBox = "箱號"_b5, kEntry = "項次"_b5;
  if (head == LocalizeWording(kNumber)) {
    if (hasOption) {
      std::string digits = option;
      // An option "4.<INV*>" is split into the stem pattern "INV*" and the digits "4."; the point
      // at the end is then dropped, which leaves a width of 4. With "<INV*>" alone there are no
      // digits, and the width keeps its default.
      const std::size_t angle = Big5Find(option, "<");
      if (angle != std::string::npos) {
        const std::size_t end = option.rfind('>');
        if (end != std::string::npos && end > angle)
          options.StemPattern = option.substr(angle + 1, end - angle - 1);
        digits = option.substr(0, angle);
        if (!digits.empty() && digits.back() == '.') digits.pop_back();
      }
      if (DigitsOnly(Trim(digits))) options.NumberWidth = NumberOrZero(Trim(digits));
    }
    // The keyword goes back without its option. BuildExportFileName replaces it last, when the
    // rest of the name is settled.
    return LocalizeWording(kNumber);
  }
  if (head == LocalizeWording(kDate)) {
    if (hasOption && !option.empty()) options.DatePattern = option;
    return LocalizeWording(kDate);
  }
  if (head == LocalizeWording(kDeclNo)) {
    options.NumberOption = option;
    return LocalizeWording(kDeclNo);
  }
  if (head == LocalizeWording(kBox)) {
    if (hasOption && DigitsOnly(Trim(option))) options.BoxWidth = NumberOrZero(Trim(option));
    return LocalizeWording(kBox);
  }
  // Unlike the keywords above, this one is replaced at once, by the value of the header field
  // whose number is the option.
  if (head == LocalizeWording(kEntry)) return HeaderValue(EntryNumber(option));

  const TDateTime now = Now();
  const DateParts today = DecodeDate(now);
  // These single letters are tested before the general date patterns. On 31 October 2024 "Y" gives
  // 4, "E" gives 3 (2024 - 1911 = 113), "M" gives A (10) and "D" gives V (31).
  if (token == "Y") return std::string(1, static_cast<char>('0' + today.Year % 10));
  if (token == "E") return std::string(1, static_cast<char>('0' + (today.Year - 1911) % 10));
  if (token == "M") return std::string(1, DigitOrLetter(today.Month));
  if (token == "D") return std::string(1, DigitOrLetter(today.Day));
  return DateTimePatternValue(token, now);
}

// Replaces the square-bracket tokens from left to right; a "]" inside a
// ".<" ... ">" part (the stem pattern of 序號) does not end the token. A
// value put in is not searched again.
std::string ReplaceBracketTokens(std::string text, TokenOptions& options) {
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = Big5Find(text, "[", pos);
    if (open == std::string::npos) break;
    std::size_t close = Big5Find(text, "]", open);
    const std::size_t angle = Big5Find(text, ".<", open);
    // In "[序號.3.<A[Y]*>]" the first "]" belongs to the stem pattern, so the search for the end
    // starts again behind the ">". Without a ">" the first "]" stays the end.
    if (angle != std::string::npos && close != std::string::npos && angle < close) {
      const std::size_t gt = Big5Find(text, ">", angle);
      if (gt != std::string::npos) close = Big5Find(text, "]", gt);
    }
    // A "[" that is never closed ends the search and stays in the name.
    if (close == std::string::npos) break;
    const std::string value = BracketTokenValue(text.substr(open + 1, close - open - 1), options);
    text.replace(open, close - open + 1, value);
    pos = open + value.size();
  }
  return text;
}

// "<n>" outside square brackets stands for header field n.
std::string ReplaceAngleReferences(std::string text) {
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = Big5Find(text, "<", pos);
    if (open == std::string::npos) break;
    const std::size_t close = Big5Find(text, ">", open);
    if (close == std::string::npos) break;
    // Text that is not a positive number gives field 0 and thus an empty value, so "<abc>"
    // vanishes from the name.
    const std::string value = HeaderValue(EntryNumber(text.substr(open + 1, close - open - 1)));
    text.replace(open, close - open + 1, value);
    pos = open + value.size();
  }
  return text;
}

std::string BareFileName(const std::string& path) {
  std::string name = path;
  const std::size_t slash = name.rfind(kPathDelim);
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A point in first place starts no extension: "A1.DBD" becomes "A1", but ".DBD" stays whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string DeclarationNumberValue(const TokenOptions& options) {
  std::string number = RoleValue(39);
  if (Trim(number).empty()) return LocalizeWording("沒有定報單號碼"_b5);
  // Filled up to 14 characters before the blanks are replaced, so a shorter number ends in
  // underscores by default. "AB  1234567890" becomes "AB__1234567890".
  number = PadRightSpaces(number, 14);
  if (options.NumberOption == "S") return number;
  if (options.NumberOption == "s") return Big5ReplaceAll(number, " ", "");
  return Big5ReplaceAll(number, " ", options.NumberOption == "+" ? "+" : "_");
}

std::string DeclarationDateValue(TDateTime date, const TokenOptions& options) {
  // A date of 0 or less means that the caller gave none; the header field is tried next, and a
  // fixed wording stands in when that holds no readable date.
  if (date <= 0) {
    const int entryNo = Global.Roles.EY[23];
    TDateTime parsed = 0;
    if (entryNo > 0 && ParseDateText(Trim(ReadExportEntryField(entryNo)), parsed)) date = parsed;
  }
  if (date <= 0) return LocalizeWording("沒定日期"_b5);
  return FormatDateText(options.DatePattern, date);
}

// In mode 0 the box and customer come from the Company row and the file manager's filter, in mode
// 1 from the header. The declaration number and type are filled in mode 1 only, and in other modes
// their keywords are simply removed.
void ReplaceKeywords(int mode, std::string& name, const std::string& fileName, TDateTime date,
                     const TokenOptions& options) {
  // The Company table is read when the first keyword needs it and at most once for each name.
  std::optional<CompanyRow> company;
  auto firm = [&company]() -> const CompanyRow& {
    if (!company) company = ReadCompanyRow();
    return *company;
  };
  // Tested before the costlier values are worked out, so tables and header fields are read only
  // for keywords in use.
  auto has = [&name](const std::string& keyword) { return Big5Find(name, keyword) != std::string::npos; };

  const std::string box = LocalizeWording("箱號"_b5);
  if (has(box)) {
    std::string value;
    if (mode == 0) value = SafeFileNamePart(firm().BrokerBox);
    if (mode == 1)
      value = std::string(Big5SafeHead(RoleValue(83), static_cast<std::size_t>(options.BoxWidth)));
    ReplaceFirst(name, box, value);
  }
  const std::string businessId = LocalizeWording("公司統編"_b5);
  if (has(businessId)) {
    const std::string id = SafeFileNamePart(firm().BusinessID);
    // A missing business number is replaced by a wording, so the gap shows in the file name.
    ReplaceFirst(name, businessId, id.empty() ? LocalizeWording("沒有統編"_b5) : id);
  }
  // The file name passed in wins; without one the name of the open data file is used, in both
  // cases without folder and extension.
  const std::string bare = SafeFileNamePart(BareFileName(fileName.empty() ? Global.OpenDataName : fileName));
  ReplaceFirst(name, LocalizeWording("匯出檔"_b5), bare);
  ReplaceFirst(name, LocalizeWording("檔案名稱"_b5), bare);
  const std::string declNo = LocalizeWording("報單號碼"_b5);
  if (has(declNo)) ReplaceFirst(name, declNo, mode == 1 ? DeclarationNumberValue(options) : "");
  const std::string declType = LocalizeWording("報單類別"_b5);
  if (has(declType)) ReplaceFirst(name, declType, mode == 1 ? PadRightSpaces(RoleValue(27), 2) : "");
  const std::string declDate = LocalizeWording("報關日期"_b5);
  if (has(declDate)) ReplaceFirst(name, declDate, DeclarationDateValue(date, options));
  // Points in the form name become hyphens, so that they cannot pass for the start of an
  // extension.
  ReplaceFirst(name, LocalizeWording("表單名稱"_b5),
               SafeFileNamePart(Big5ReplaceAll(Global.ExportFormName, ".", "-")));
  const std::string shortName = LocalizeWording("公司簡稱"_b5);
  if (has(shortName)) ReplaceFirst(name, shortName, SafeFileNamePart(firm().ShortName));
  ReplaceFirst(name, LocalizeWording("進出口別"_b5), SafeFileNamePart(Global.IEType));
  const std::string customer = LocalizeWording("客戶簡稱"_b5);
  if (has(customer)) {
    std::string value;
    if (mode == 0) {
      // The filter entry for all customers names nobody, so the name gets the wording for
      // undecided instead.
      value = Global.FileMgrFilterCustomer == LocalizeWording("全部"_b5)
                  ? LocalizeWording("未定"_b5)
                  : SafeFileNamePart(Global.FileMgrFilterCustomer);
    }
    if (mode == 1) value = RoleValue(93);
    ReplaceFirst(name, customer, value);
  }
}

// With the registered-names switch a number is issued once: a name already
// in AutoName takes the next number, and the name issued is recorded.
std::string RegisteredNumber(const std::string& name, const std::string& wildcard, std::string number,
                             int width) {
  try {
    while (true) {
      // name still holds the wildcard, so each round can try another number: when 007 is
      // registered, 008 is tried, and so on until a name is free.
      std::string candidate = name;
      ReplaceFirst(candidate, wildcard, number);
      Query find;
      find.SetSQL("Select * From `AutoName` Where (`CName` = :iName)");
      find.ParamByName("iName").SetAsString(candidate);
      find.Open();
      if (find.IsEmpty()) break;
      number = PadIntLeft(NumberOrZero(number) + 1, width, "0");
    }
  } catch (const DbError&) {
  }
  // Recording has its own try block, so the number found is still returned when the insert fails,
  // and the insert is still tried when the search failed.
  try {
    std::string issued = name;
    ReplaceFirst(issued, wildcard, number);
    Query insert;
    insert.SetSQL("Insert Into `AutoName` (`CName`) Values (:iName)");
    insert.ParamByName("iName").SetAsString(issued);
    insert.ExecSQL();
  } catch (const DbError&) {
  }
  return number;
}

}  // namespace

std::string NextFileNumber(const std::string& folder, const std::string& pattern, int digits) {
  // The number is expected where the star stands. With the pattern "INV*.txt" and 3 digits,
  // "INV007.txt" gives 7, and 008 follows if that is the largest.
  const std::size_t star = pattern.find('*');
  const std::string prefix = star == std::string::npos ? pattern : pattern.substr(0, star);
  int largest = 0;
  std::error_code error;
  // With the error argument a missing folder does not throw here; the loop has nothing to go
  // through and the first number is 1.
  for (const auto& item : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
    std::error_code typeError;
    if (!item.is_regular_file(typeError)) continue;
    const std::string name = FromFsPath(item.path().filename());
    // The length check keeps substr from throwing on a name shorter than the text before the star.
    if (!MatchesFileMask(name, pattern) || name.size() < prefix.size()) continue;
    // Exactly the given count of characters is looked at, so "INV07.txt" with 3 digits yields
    // "07.", which is no number and counts as 0.
    const int number =
        NumberOrZero(std::string_view(name).substr(prefix.size(), static_cast<std::size_t>(digits)));
    if (number > largest) largest = number;
  }
  return PadIntLeft(largest + 1, digits, "0");
}

std::string NextFileMgrNumber(const std::string& pattern, int digits) {
  int number = 0;
  try {
    Query query;
    // The numbers are padded with zeros to one width, so text order is number order and the first
    // row in descending order has the largest.
    query.SetSQL("Select `FileName` From `FileMgr` Where (`FileName` Like :iName) Order By `FileName` Desc");
    query.ParamByName("iName").SetAsString(pattern);
    query.Open();
    const std::size_t at = pattern.find('%');
    if (!query.IsEmpty() && at != std::string::npos) {
      query.First();
      const std::string name = query.FieldByName("FileName").AsString();
      // Keeps substr in range; a name that ends before the number's place counts as 0, and the
      // result is then 1.
      if (at < name.size())
        number = NumberOrZero(std::string_view(name).substr(at, static_cast<std::size_t>(digits)));
    }
  } catch (const DbError&) {
  }
  return PadIntLeft(number + 1, digits, "0");
}

std::string BuildExportFileName(int mode, const std::string& folder, const std::string& pattern,
                                const std::string& kind, const std::string& fileName, bool nameOnly,
                                TDateTime date) {
  std::string name = ExpandDBaseReference(Global.ExportNameDataFolder, pattern);
  name = ExpandIESideReference("進口"_b5, name);
  name = ExpandIESideReference("出口"_b5, name);

  TokenOptions options;
  // Has to run before the angle references, because a stem pattern inside square brackets has
  // angle brackets of its own, and before the keywords, because it fills the options they use.
  name = ReplaceBracketTokens(name, options);
  name = ReplaceAngleReferences(name);
  ReplaceKeywords(mode, name, fileName, date, options);

  // The program folder goes in without its last delimiter, so that text following the placeholder
  // can bring its own.
  std::string target =
      Big5ReplaceAll(folder, "[系統資料夾]"_b5,
                     TrimRight(Global.ProgramPath.ends_with(kPathDelim)
                                   ? Global.ProgramPath.substr(0, Global.ProgramPath.size() - 1)
                                   : Global.ProgramPath));
  target = AddPathBackslash(target);

  const std::string numberKeyword = LocalizeWording("序號"_b5);
  // Kind "2" searches the FileMgr table with SQL Like, which needs "%"; other kinds compare file
  // names with a mask.
  const std::string wildcard = kind == "2" ? "%" : "*";
  // With nameOnly the wildcard stays in the returned name, which is what the call for the stem
  // pattern below relies on. That call also goes no deeper, because this branch is skipped.
  if (ReplaceFirst(name, numberKeyword, wildcard) && !nameOnly) {
    std::string number;
    if (kind == "2") {
      number = NextFileMgrNumber(name, options.NumberWidth);
    } else {
      // With a stem pattern the number is counted among the files matching that pattern, so
      // exports with different names can share one series. Otherwise only files like this name
      // count.
      const std::string countAmong =
          options.StemPattern.empty()
              ? name
              : BuildExportFileName(mode, folder, options.StemPattern, kind, fileName, true, date);
      number = NextFileNumber(target, countAmong, options.NumberWidth);
    }
    // Has to come before the wildcard is replaced, since RegisteredNumber puts its trial numbers
    // in that place.
    if (Global.IsWelmarTaiwan) number = RegisteredNumber(name, wildcard, number, options.NumberWidth);
    ReplaceFirst(name, wildcard, number);
  }
  // Apostrophes are removed from the name only; the folder keeps its own.
  name = Big5ReplaceAll(name, "'", "");
  return nameOnly ? name : target + name;
}

}  // namespace vyr
