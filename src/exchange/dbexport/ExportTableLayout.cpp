/*
 * Turns the rows of an export format into the SQL that drops and recreates its table, and holds
 * the name rules that SQL depends on. BuildExportTableStatements first splits and checks the table
 * name, then walks the fields once to collect the column list, the primary key and the refused
 * names, and yields statements only when no name was refused. Quoting wraps a name without
 * escaping it, so a name has to pass its check before its quoted form is used. The functions keep
 * no state.
 */
#include "exchange/dbexport/ExportTableLayout.h"

#include <cctype>
#include <string_view>

#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

constexpr int kDefaultDecimals = 4;
constexpr std::size_t kMaxTableFieldName = 25;
constexpr std::size_t kMaxDbaseFieldName = 10;
// SQL Server compares Chinese text by its stroke order in binary form.
constexpr const char* kMSSQLCollation = " COLLATE Chinese_Taiwan_Stroke_BIN";

std::string FieldNameError(const std::string& name, const std::string& rule) {
  return "JRWData:建立資料庫欄位明細 ["_b5 + name + "] 時發生錯誤 !"_b5 + "\r\n\r\n" + rule;
}

bool IsSafeNameByte(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '-' || c == '#' || c == '$' || c == ' ';
}

// Letters, digits, blanks inside and a few signs, and whole two-byte
// characters; nothing that could close a quoted identifier.
bool HasSafeNameCharacters(const std::string& name) {
  if (name.empty() || name.front() == ' ') return false;
  for (std::size_t i = 0; i < name.size();) {
    // The walk goes by whole characters because the second byte of a Big5 character can equal an
    // ASCII sign such as a bracket or a bar. Only single-byte characters are held against the
    // list.
    const std::size_t size = Big5CharSize(name, i);
    if (size == 1 && !IsSafeNameByte(static_cast<unsigned char>(name[i]))) return false;
    if (size != 1 && i + size > name.size()) return false;
    i += size;
  }
  return true;
}

// A negative length is written as 0.
std::string LengthText(int length) { return std::to_string(length < 0 ? 0 : length); }

// The column type of a format row, empty for a row that makes no column.
std::string SqlColumnType(ExportTargetKind kind, const ExportFormatField& field) {
  const bool mssql = kind == ExportTargetKind::MSSQL;
  const std::string& type = field.FieldType;
  if (IsTextFieldType(type)) {
    // Text up to length 10 becomes CHAR and from 11 on VARCHAR. The leading blanks separate the
    // type from the field name it is appended to.
    std::string column = field.FieldLength < 11 ? "    CHAR(" + LengthText(field.FieldLength) + ")"
                                                : " VARCHAR(" + LengthText(field.FieldLength) + ")";
    return mssql ? column + kMSSQLCollation : column;
  }
  if (type == "I") return " INT";
  if (type == "N" || type == "#" || type == "0") {
    // SQL Server takes a plain float, so neither the note nor the field length matters for it.
    if (mssql) return " [Float]";
    const int decimals = NoteDecimals(field.Note);
    // The length counts the digits before the point and is at least 12, and the decimals are added
    // to it. Length 8 without a note gives DOUBLE (16,4); length 15 with [P2] gives DOUBLE (17,2).
    const int length = field.FieldLength < 12 ? 12 : field.FieldLength;
    return " DOUBLE (" + std::to_string(length + decimals) + "," + std::to_string(decimals) + ")";
  }
  if (type == "D") return mssql ? " DATETIME" : " DATE";
  if (type == "T") return mssql ? " DATETIME" : " TIME";
  if (type == "@") return " DATETIME";
  if (type == "M") return mssql ? std::string(" TEXT") + kMSSQLCollation : " TEXT";
  return {};
}

}  // namespace

int NoteDecimals(const std::string& note) {
  const std::size_t open = Big5Find(note, "[P");
  if (open == std::string::npos) return kDefaultDecimals;
  const std::size_t close = Big5Find(note, "]", open + 2);
  if (close == std::string::npos) return 0;
  const std::string digits = note.substr(open + 2, close - open - 2);
  // More than three digits count as no number, which also keeps std::stoi within its range: [P2]
  // gives 2, while [P] and [P1234] give 4.
  if (digits.empty() || digits.size() > 3) return kDefaultDecimals;
  for (const char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return kDefaultDecimals;
  return std::stoi(digits);
}

int LeadingKeyCount(const std::vector<ExportFormatField>& fields) {
  // Counting stops at the first unmarked row, so the marks yes, yes, no, yes give 2.
  // BuildExportTableStatements applies the same rule to the primary key.
  int count = 0;
  while (count < static_cast<int>(fields.size()) && fields[count].Key) ++count;
  return count;
}

int LeadingDelKeyCount(const std::vector<ExportFormatField>& fields) {
  int count = 0;
  while (count < static_cast<int>(fields.size()) && fields[count].DelKey) ++count;
  return count;
}

bool IsTextFieldType(const std::string& fieldType) {
  // Codes are case-sensitive: n is text, while N is a number.
  return fieldType == "A" || fieldType == "c" || fieldType == "n";
}

bool FieldTypeMakesColumn(const std::string& fieldType) {
  // This list must match the types for which SqlColumnType returns text; otherwise callers and the
  // created table would disagree about which fields are columns.
  static const char* const kColumnTypes[] = {"A", "c", "n", "I", "N", "#", "0", "D", "T", "@", "M"};
  for (const char* type : kColumnTypes)
    if (fieldType == type) return true;
  return false;
}

namespace {

// No ",", "|" or "!", no leading blank; nor a quote or bracket that would
// close the name in a statement, nor a control character.
bool IsTableFieldName(const std::string& name) {
  // The limit is in bytes, so a Chinese character uses two of the 25 and at most twelve of them
  // fit.
  if (name.empty() || name.front() == ' ' || name.size() > kMaxTableFieldName) return false;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t size = Big5CharSize(name, i);
    if (i + size > name.size()) return false;
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // Signs are tested on single-byte characters only, since the second byte of a Chinese
    // character may have the same value as a bar or bracket.
    if (size == 1 && (c < 0x20 || c == 0x7F ||
                      std::string_view(",|!`\"[]").find(static_cast<char>(c)) != std::string_view::npos))
      return false;
    i += size;
  }
  return true;
}

}  // namespace

std::string CheckTableFieldName(const std::string& name) {
  if (IsTableFieldName(name)) return {};
  return FieldNameError(name, "欄位名稱長度不可大於 25、並且不可有 , | ! 及空白字元。"_b5);
}

std::string CheckDbaseFieldName(const std::string& upperName) {
  // Lower-case letters are refused rather than converted, so the caller has to pass the name
  // already in upper case.
  bool ok = !upperName.empty() && upperName.size() <= kMaxDbaseFieldName;
  for (const char c : upperName)
    if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
          c == '_'))
      ok = false;
  if (ok) return {};
  return FieldNameError(upperName, "欄位名稱長度不可大於 10、並且只可用 A-Z, 0-9 及 _ 字元。"_b5);
}

bool IsSafeTableName(const std::string& name) { return HasSafeNameCharacters(name) && name.size() <= 64; }

std::vector<std::string> ExportTableNameParts(ExportTargetKind kind, const std::string& name) {
  if (kind != ExportTargetKind::MSSQL) {
    // A dot is not among the allowed characters, so a name with an owner in front is refused for
    // these kinds.
    if (!IsSafeTableName(name)) return {};
    return {name};
  }
  // Starting with one empty part keeps parts.back() valid, and an empty name then fails the check
  // at the end.
  std::vector<std::string> parts(1);
  bool bracketed = false;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t size = Big5CharSize(name, i);
    const char c = name[i];
    // A bracket opens a part only at its start. Anywhere else it is added to the part as text, and
    // IsSafeTableName then refuses it.
    if (size == 1 && c == '[' && !bracketed && parts.back().empty()) {
      bracketed = true;
    } else if (size == 1 && c == ']' && bracketed) {
      bracketed = false;
      // A closing bracket ends its part: a "." or the end follows.
      if (i + 1 < name.size() && name[i + 1] != '.') return {};
      if (parts.back().empty()) return {};
    } else if (size == 1 && c == '.' && !bracketed) {
      // Only a dot outside brackets separates parts. In [a.b] the dot stays in the part, which is
      // then refused, and dbo..Orders fails on its empty middle part.
      parts.emplace_back();
    } else {
      parts.back() += name.substr(i, size);
    }
    i += size;
  }
  if (bracketed || parts.size() > 3) return {};
  for (const std::string& part : parts)
    if (!IsSafeTableName(part)) return {};
  return parts;
}

std::string QuoteExportTableName(ExportTargetKind kind, const std::string& name) {
  std::string quoted;
  // Brackets typed by the user were already removed, so dbo.Orders and [dbo].[Orders] both become
  // [dbo].[Orders]. A refused name yields no parts and so an empty result.
  for (const std::string& part : ExportTableNameParts(kind, name))
    quoted += (quoted.empty() ? "" : ".") + QuoteExportIdentifier(kind, part);
  return quoted;
}

std::string ExportTableBaseName(ExportTargetKind kind, const std::string& name) {
  const std::vector<std::string> parts = ExportTableNameParts(kind, name);
  return parts.empty() ? std::string() : parts.back();
}

std::string QuoteExportIdentifier(ExportTargetKind kind, const std::string& name) {
  // A quote character inside the name is not doubled, so names must have passed the checks above
  // before they come here.
  switch (kind) {
    case ExportTargetKind::MariaDb: return "`" + name + "`";
    case ExportTargetKind::MSSQL: return "[" + name + "]";
    case ExportTargetKind::Paradox: return "\"" + name + "\"";
    default: return name;
  }
}

ExportTableStatements BuildExportTableStatements(ExportTargetKind kind, const std::string& table,
                                                 const std::vector<ExportFormatField>& fields) {
  ExportTableStatements result;
  if (ExportTableNameParts(kind, table).empty()) {
    result.Errors.push_back("資料表名稱 ["_b5 + table + "] 只可用英文字母、數字、中文字及 _ - # $ 字元 !"_b5);
    return result;
  }
  std::string columns;
  std::string keys;
  bool inKeys = true;
  for (const ExportFormatField& field : fields) {
    // Keys are gathered before the field name is checked. That does no harm, because one refused
    // name means no statement is built at all.
    if (inKeys && field.Key) {
      keys += (keys.empty() ? "" : ",") + QuoteExportIdentifier(kind, field.FieldName);
    } else {
      inKeys = false;
    }
    if (std::string error = CheckTableFieldName(field.FieldName); !error.empty()) {
      result.Errors.push_back(std::move(error));
      // The loop goes on after a refusal, so the user sees all bad names at once.
      continue;
    }
    const std::string type = SqlColumnType(kind, field);
    // Joined-text rows such as type a or - have no column of their own.
    if (type.empty()) continue;
    columns += (columns.empty() ? "" : ", ") + QuoteExportIdentifier(kind, field.FieldName) + type;
  }
  if (!result.Ok()) return result;

  const std::string quoted = QuoteExportTableName(kind, table);
  if (kind == ExportTargetKind::MSSQL) {
    // The quoted name is used twice: bound as a value for OBJECT_ID, and written into the text for
    // DROP TABLE, where an identifier cannot be a parameter.
    result.Statements.push_back({"IF OBJECT_ID(:Table) IS NOT NULL\r\nDROP TABLE " + quoted, {quoted}});
  } else {
    result.Statements.push_back({"DROP TABLE IF EXISTS " + quoted, {}});
  }
  std::string create = "CREATE TABLE " + quoted + " (" + columns;
  // Without leading key rows the clause is left out, since an empty key list is not valid SQL.
  if (!keys.empty()) create += "\r\n, PRIMARY KEY (" + keys + ")";
  create += kind == ExportTargetKind::MSSQL ? ")" : ") ENGINE=InnoDB";
  result.Statements.push_back({create, {}});
  return result;
}

}  // namespace vyr
