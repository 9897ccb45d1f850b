// SQL Server's SQL, as the program meets it on an outside database reached
// through ODBC: the program's backquoted names become bracketed ones, text
// columns take the Traditional Chinese binary collation.
#include <string>

#include "platform/db/Dialect.h"
#include "platform/db/SqlTokens.h"

namespace vyr {

namespace {

constexpr const char* kChineseBinaryCollation = " COLLATE Chinese_Taiwan_Stroke_BIN";

// A name in brackets, a closing bracket doubled.
std::string Bracketed(const std::string& name) {
  std::string out = "[";
  for (char c : name) {
    out += c;
    if (c == ']') out += ']';
  }
  return out + "]";
}

}  // namespace

std::string SqlServerDialect::ColumnType(const FieldDef& field) const {
  switch (field.Kind) {
    case FieldKind::String:
      return "VARCHAR(" + std::to_string(field.Size > 0 ? field.Size : 1) + ")" + kChineseBinaryCollation;
    case FieldKind::SmallInt: return "SMALLINT";
    case FieldKind::Integer: return "INT";
    case FieldKind::AutoInc: return "INT IDENTITY(1,1)";
    case FieldKind::Boolean: return std::string("CHAR(1)") + kChineseBinaryCollation;
    case FieldKind::Float:
    case FieldKind::Currency: return "FLOAT";
    case FieldKind::Date: return "DATE";
    case FieldKind::Time: return "TIME";
    case FieldKind::DateTime: return "DATETIME";
    case FieldKind::Bytes: return "VARBINARY(" + std::to_string(field.Size > 0 ? field.Size : 255) + ")";
    case FieldKind::Memo: return std::string("VARCHAR(MAX)") + kChineseBinaryCollation;
  }
  return std::string("VARCHAR(MAX)") + kChineseBinaryCollation;
}

std::string SqlServerDialect::IndexColumn(const std::string& field, const IndexDef& index) const {
  return Quote(field) + (index.Descending ? " DESC" : "");
}

// The binary collation compares byte by byte; ASCII letters are folded one
// by one, as on the other server.
std::string SqlServerDialect::FoldedText(const std::string& expression) const {
  std::string folded = expression;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    folded = "REPLACE(" + folded + ", '" + letter + "', '" + static_cast<char>(letter + 32) + "')";
  return folded;
}

// Index names are per table on SQL Server.
std::string SqlServerDialect::IndexName(const std::string&, const std::string& index) const { return index; }

std::string SqlServerDialect::ModifyColumnSql(const std::string& table, const FieldDef& field,
                                              const std::string&) const {
  std::string sql =
      "ALTER TABLE " + Quote(table) + " ALTER COLUMN " + Quote(field.Name) + " " + ColumnType(field);
  if (field.Required) sql += " NOT NULL";
  return sql;
}

std::string SqlServerDialect::RowIdExpression() const { return Quote(kRowIdColumn); }

int SqlServerDialect::KeyViolationCode() const { return 13059; }

std::vector<std::string> SqlServerDialect::HiddenColumnsSql(bool keyed) const {
  std::vector<std::string> columns{Quote(kRowIdColumn) + " BIGINT IDENTITY(1,1) NOT NULL UNIQUE"};
  if (!keyed) columns.push_back(Quote(kOrderColumn) + " BIGINT");
  return columns;
}

std::vector<std::string> SqlServerDialect::AdaptSql(std::string_view sql) const {
  std::string out;
  for (const SqlToken& token : TokenizeSql(sql)) {
    if (token.What == SqlToken::Kind::Backquoted) {
      out += Bracketed(token.Name());
    } else if (token.What == SqlToken::Kind::DoubleQuoted) {
      out += DoubleQuotedAsString(token.Text);
    } else {
      out += token.Text;
    }
  }
  return {out};
}

}  // namespace vyr
