/*
 * Translates between field kinds and the type texts of a backup, in a local and a server dialect.
 * Each dialect has a column-list form and a statement form, and the statement form falls back on
 * the column-list form where the two agree. FieldFromTypeName reads all four back through one
 * table of upper-case names. Some server texts stand for several kinds, so a field written as one
 * may come back as another: AutoInc goes out as "int" and returns as Integer.
 */
#include "shell/backup/BackupColumnTypes.h"

#include <charconv>

#include "platform/text/Big5.h"

namespace vyr {

namespace {

std::string Sized(std::string_view name, int size) {
  return std::string(name) + "(" + std::to_string(size) + ")";
}

}  // namespace

std::string LocalColumnTypeName(const FieldDef& field) {
  switch (field.Kind) {
    case FieldKind::String: return Sized("VarChar", field.Size);
    case FieldKind::SmallInt: return "SmallInt";
    case FieldKind::Integer: return "Integer";
    case FieldKind::AutoInc: return "AutoInc";
    case FieldKind::Boolean: return "Boolean";
    case FieldKind::Float: return "Float";
    case FieldKind::Currency: return "Currency";
    case FieldKind::Date: return "Date";
    case FieldKind::Time: return "Time";
    case FieldKind::DateTime: return "TimeStamp";
    case FieldKind::Bytes: return Sized("Bytes", field.Size);
    case FieldKind::Memo: return "Text";
  }
  // Reached only by a value outside the listed kinds, as the switch has no default.
  return "unKnown";
}

std::string LocalStatementTypeName(const FieldDef& field) {
  switch (field.Kind) {
    case FieldKind::String: return Sized("Char", field.Size);
    case FieldKind::Currency: return "Number";
    case FieldKind::Memo: return "Blob(1)";
    default: return LocalColumnTypeName(field);
  }
}

std::string ServerColumnTypeName(const FieldDef& field) {
  switch (field.Kind) {
    // Size 10 still gives "char(10)"; size 11 gives "varchar(11)".
    case FieldKind::String: return Sized(field.Size > 10 ? "varchar" : "char", field.Size);
    case FieldKind::SmallInt: return "smallint";
    case FieldKind::Integer:
    case FieldKind::AutoInc: return "int";
    // Read back, this is a String field of size 1, not a Boolean.
    case FieldKind::Boolean: return "char(1)";
    case FieldKind::Float:
    case FieldKind::Currency: return "double";
    case FieldKind::Date: return "date";
    case FieldKind::Time: return "time";
    case FieldKind::DateTime: return "datetime";
    case FieldKind::Bytes: return "tinyblob";
    case FieldKind::Memo: return "text";
  }
  return "unKnown";
}

std::string ServerStatementTypeName(const FieldDef& field, bool keyColumn) {
  switch (field.Kind) {
    case FieldKind::String:
      // Key columns get the binary collation, under which "a" and "A" are different keys; other
      // text compares without regard to case.
      return ServerColumnTypeName(field) +
             (keyColumn ? " CHARACTER SET utf8 COLLATE utf8_bin" : " COLLATE utf8_general_ci");
    case FieldKind::Boolean:
    case FieldKind::Memo: return ServerColumnTypeName(field) + " COLLATE utf8_general_ci";
    default: return ServerColumnTypeName(field);
  }
}

std::optional<FieldDef> FieldFromTypeName(const std::string& name, std::string_view typeName) {
  std::string type = Big5UpperCase(typeName);
  // Drops the collation: "varchar(20) COLLATE utf8_general_ci" goes on as "VARCHAR(20)".
  if (const auto blank = type.find(' '); blank != std::string::npos) type.resize(blank);
  int size = 0;
  if (const auto open = type.find('('); open != std::string::npos) {
    const auto close = type.find(')', open);
    const std::string_view digits = std::string_view(type).substr(open + 1, close - open - 1);
    // Reads the leading digits only, so "12,2" gives 12; without any digits size stays 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), size);
    type.resize(open);
  }
  FieldDef field{name, FieldKind::String, size, false};
  if (type == "VARCHAR" || type == "CHAR") {
    // A text column needs its length, so "VARCHAR" alone or "CHAR(0)" gives no field.
    if (size <= 0) return std::nullopt;
    return field;
  }
  if (type == "SMALLINT" || type == "TINYINT")
    field.Kind = FieldKind::SmallInt;
  else if (type == "INTEGER" || type == "INT" || type == "BIGINT")
    field.Kind = FieldKind::Integer;
  else if (type == "AUTOINC")
    field.Kind = FieldKind::AutoInc;
  else if (type == "BOOLEAN")
    field.Kind = FieldKind::Boolean;
  else if (type == "FLOAT" || type == "DOUBLE")
    field.Kind = FieldKind::Float;
  else if (type == "CURRENCY" || type == "NUMBER")
    field.Kind = FieldKind::Currency;
  else if (type == "DATE")
    field.Kind = FieldKind::Date;
  else if (type == "TIME")
    field.Kind = FieldKind::Time;
  else if (type == "TIMESTAMP" || type == "DATETIME")
    field.Kind = FieldKind::DateTime;
  else if (type == "BYTES" || type == "TINYBLOB" || type == "BLOB") {
    // "Blob(1)" is how LocalStatementTypeName writes a memo, so this one size means Memo;
    // "BLOB(20)" becomes Bytes of size 20.
    if (type == "BLOB" && size == 1)
      field.Kind = FieldKind::Memo;
    else {
      field.Kind = FieldKind::Bytes;
      // "tinyblob" is written without a size, so the field gets 255, the most a TINYBLOB holds.
      if (size <= 0) field.Size = 255;
    }
  } else if (type == "TEXT")
    field.Kind = FieldKind::Memo;
  else
    return std::nullopt;
  // Strings have already returned, so Bytes is the one kind left that keeps a size: "INT(11)" ends
  // as Integer with size 0.
  if (field.Kind != FieldKind::Bytes) field.Size = 0;
  return field;
}

}  // namespace vyr
