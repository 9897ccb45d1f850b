// The shared server's SQL: utf8mb4 with the binary collation (keys compare by
// code point, as on the local engine), InnoDB in place of the old MyISAM.
#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqlTokens.h"

namespace vyr {

std::string MariaDbDialect::ColumnType(const FieldDef& field) const {
  switch (field.Kind) {
    // Widths count Big5 bytes; a Big5 text of n bytes never has more than n
    // characters, so VARCHAR(n) in characters always holds it.
    case FieldKind::String:
      return (field.Fixed ? "CHAR(" : "VARCHAR(") + std::to_string(field.Size > 0 ? field.Size : 1) + ")";
    case FieldKind::SmallInt: return "SMALLINT";
    case FieldKind::Integer: return "INT";
    // The server allows one AUTO_INCREMENT column, taken by the row identity;
    // the layer numbers such a column itself (the largest number + 1), and
    // the comment keeps it an auto-increment field when the schema is read.
    case FieldKind::AutoInc: return std::string("INT COMMENT '") + kAutoIncComment + "'";
    // "T"/"F" as on the local engine; the type keeps the column a Boolean
    // when the schema is read back (a plain CHAR(1) reads as a text).
    case FieldKind::Boolean: return "ENUM('F','T')";
    case FieldKind::Float:
    case FieldKind::Currency: return "DOUBLE";
    case FieldKind::Date: return "DATE";
    case FieldKind::Time: return "TIME";
    case FieldKind::DateTime: return "DATETIME(3)";
    case FieldKind::Bytes: return "VARBINARY(" + std::to_string(field.Size > 0 ? field.Size : 255) + ")";
    case FieldKind::Memo: return "MEDIUMTEXT";
  }
  return "MEDIUMTEXT";
}

std::string MariaDbDialect::TableOptions() const {
  return " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin";
}

std::string MariaDbDialect::IndexColumn(const std::string& field, const IndexDef& index) const {
  return Quote(field) + (index.Descending ? " DESC" : "");
}

// The columns compare by code point, so a case-insensitive index is an
// ordinary one marked by its comment; the cursors then order by FoldedText.
std::string MariaDbDialect::IndexOptions(const IndexDef& index) const {
  return index.CaseInsensitive ? std::string(" COMMENT '") + kFoldedIndexComment + "'" : std::string();
}

// The server's case-insensitive collations fold far more than ASCII letters
// (full-width letters, accents) and pad with spaces; the letters are
// replaced one by one and the result compared byte by byte instead.
std::string MariaDbDialect::FoldedText(const std::string& expression) const {
  std::string folded = expression;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    folded = "REPLACE(" + folded + ", '" + letter + "', '" + static_cast<char>(letter + 32) + "')";
  return "CAST(" + folded + " AS BINARY)";
}

std::string MariaDbDialect::IndexName(const std::string&, const std::string& index) const { return index; }

std::string MariaDbDialect::ModifyColumnSql(const std::string& table, const FieldDef& field,
                                            const std::string& defaultSql) const {
  // MODIFY COLUMN replaces the whole column definition: what is not said
  // again (NOT NULL, the default) is dropped. The default is the server's
  // own text from its catalogue, not a value of the program.
  std::string sql =
      "ALTER TABLE " + Quote(table) + " MODIFY COLUMN " + Quote(field.Name) + " " + ColumnType(field);
  if (field.Required) sql += " NOT NULL";
  if (!defaultSql.empty()) sql += " DEFAULT " + defaultSql;
  return sql;
}

std::string MariaDbDialect::RowIdExpression() const { return Quote(kRowIdColumn); }

int MariaDbDialect::KeyViolationCode() const { return DbErrorCode::SqlGeneral; }

std::vector<std::string> MariaDbDialect::HiddenColumnsSql(bool keyed) const {
  // Every table the layer creates has a row identity that survives changes
  // of its key, so a cursor finds its rows again as on the local engine.
  std::vector<std::string> columns{Quote(kRowIdColumn) + " BIGINT NOT NULL AUTO_INCREMENT UNIQUE"};
  if (!keyed) columns.push_back(Quote(kOrderColumn) + " BIGINT");
  return columns;
}

std::vector<std::string> MariaDbDialect::AdaptSql(std::string_view sql) const {
  const std::vector<SqlToken> tokens = TokenizeSql(sql);
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const SqlToken& token = tokens[i];
    if (token.Is("TYPE")) {
      // The old table option "TYPE=MyISAM" is refused by current servers.
      const std::size_t eq = NextSolid(tokens, i + 1);
      if (eq < tokens.size() && tokens[eq].IsPunct('=')) {
        const std::size_t value = NextSolid(tokens, eq + 1);
        out += "ENGINE=InnoDB";
        i = value;
        continue;
      }
    }
    if (token.Is("MyISAM")) {
      out += "InnoDB";
      continue;
    }
    if (i == NextSolid(tokens, 0) && token.Is("SHOW")) {
      // The layer's hidden columns are no fields of the program.
      const std::size_t what = NextSolid(tokens, i + 1);
      if (what < tokens.size() && (tokens[what].Is("FIELDS") || tokens[what].Is("COLUMNS"))) {
        std::string rest;
        for (std::size_t k = i; k < tokens.size(); ++k) rest += tokens[k].Text;
        return {rest + " WHERE `Field` NOT IN ('" + kRowIdColumn + "', '" + kOrderColumn + "')"};
      }
    }
    if (token.What == SqlToken::Kind::DoubleQuoted) {
      out += DoubleQuotedAsString(token.Text);
      continue;
    }
    out += token.Text;
  }
  return {out};
}

}  // namespace vyr
