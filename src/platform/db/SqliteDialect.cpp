// The local engine's SQL: declared types that keep the program's vocabulary
// (SQLite keeps the declared type text, so the schema reads back exactly),
// and the few statements of the server's SQL that SQLite lacks.
#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqlTokens.h"

namespace vyr {

std::string SqliteDialect::ColumnType(const FieldDef& field) const {
  switch (field.Kind) {
    case FieldKind::String: return (field.Fixed ? "CHAR(" : "VARCHAR(") + std::to_string(field.Size) + ")";
    case FieldKind::SmallInt: return "SMALLINT";
    // "INT", not "INTEGER": a one-column INTEGER key would become the row id.
    case FieldKind::Integer: return "INT";
    // The layer numbers such a column itself (the largest number + 1); the
    // type text keeps it an auto-increment field when the schema is read.
    case FieldKind::AutoInc: return "AUTOINC";
    case FieldKind::Boolean: return "BOOLEAN";
    case FieldKind::Float: return "FLOAT";
    case FieldKind::Currency: return "CURRENCY";
    case FieldKind::Date: return "DATE";
    case FieldKind::Time: return "TIME";
    case FieldKind::DateTime: return "DATETIME";
    case FieldKind::Bytes: return "BLOB(" + std::to_string(field.Size) + ")";
    case FieldKind::Memo: return "TEXT";
  }
  return "TEXT";
}

std::string SqliteDialect::IndexColumn(const std::string& field, const IndexDef& index) const {
  return Quote(field) + (index.CaseInsensitive ? " COLLATE NOCASE" : "") + (index.Descending ? " DESC" : "");
}

// NOCASE folds ASCII letters only and compares the bytes, which the
// case-insensitive indexes are built with, so such an order reads an index.
std::string SqliteDialect::FoldedText(const std::string& expression) const {
  return expression + " COLLATE NOCASE";
}

std::string SqliteDialect::IndexName(const std::string& table, const std::string& index) const {
  return table + "$" + index;
}

int SqliteDialect::KeyViolationCode() const { return DbErrorCode::KeyViolation; }

std::vector<std::string> SqliteDialect::HiddenColumnsSql(bool keyed) const {
  if (keyed) return {};
  return {Quote(kOrderColumn) + " INTEGER"};
}

namespace {

// The text inside "..." as an SQL literal in apostrophes.
std::string DoubleToSingleQuoted(const std::string& quoted) {
  std::string inner;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    inner += quoted[i];
    if (quoted[i] == '"' && quoted[i + 1] == '"') ++i;
  }
  return SingleQuoted(inner);
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string ShowStatement(const std::vector<SqlToken>& tokens, std::size_t i) {
  // tokens[i] is SHOW.
  std::size_t what = NextSolid(tokens, i + 1);
  if (what >= tokens.size()) return {};
  if (tokens[what].Is("FULL")) what = NextSolid(tokens, what + 1);
  if (tokens[what].Is("TABLES")) {
    std::string sql =
        "SELECT name AS `Tables_in_database` FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
        "'sqlite!_%' "
        "ESCAPE '!'";
    const std::size_t like = NextSolid(tokens, what + 1);
    if (like < tokens.size() && tokens[like].Is("LIKE")) {
      std::string pattern = JoinTokens(tokens, NextSolid(tokens, like + 1));
      if (!pattern.empty() && pattern.front() == '"') pattern = DoubleToSingleQuoted(pattern);
      sql += " AND name LIKE " + pattern + " ESCAPE char(92)";
    }
    return sql + " ORDER BY name";
  }
  const std::size_t from = NextSolid(tokens, what + 1);
  if (from >= tokens.size() || !(tokens[from].Is("FROM") || tokens[from].Is("IN"))) return {};
  const std::size_t tableAt = NextSolid(tokens, from + 1);
  if (tableAt >= tokens.size()) return {};
  const std::string table = BaseTableName(tokens[tableAt].Name());
  if (!IsValidIdentifier(table)) ThrowDbError(DbErrorKind::InvalidName, table);
  const std::string literal = SingleQuoted(table);
  if (tokens[what].Is("FIELDS") || tokens[what].Is("COLUMNS")) {
    return "SELECT name AS `Field`, type AS `Type`, CASE WHEN \"notnull\" THEN 'NO' ELSE 'YES' END AS "
           "`Null`, "
           "CASE WHEN pk > 0 THEN 'PRI' ELSE '' END AS `Key`, dflt_value AS `Default`, '' AS `Extra` "
           "FROM pragma_table_info(" +
           literal + ") WHERE name NOT IN ('" + kOrderColumn + "', '" + kRowIdColumn + "') ORDER BY cid";
  }
  if (tokens[what].Is("INDEX") || tokens[what].Is("INDEXES") || tokens[what].Is("KEYS")) {
    return "SELECT " + literal +
           " AS `Table`, 1 - il.\"unique\" AS `Non_unique`, CASE il.origin WHEN 'pk' THEN 'PRIMARY' ELSE "
           "il.name "
           "END AS `Key_name`, ii.seqno + 1 AS `Seq_in_index`, ii.name AS `Column_name` FROM "
           "pragma_index_list(" +
           literal + ") AS il JOIN pragma_index_info(il.name) AS ii ORDER BY il.seq, ii.seqno";
  }
  return {};
}

}  // namespace

std::vector<std::string> SqliteDialect::AdaptSql(std::string_view sql) const {
  std::vector<SqlToken> tokens = TokenizeSql(sql);
  const std::size_t first = NextSolid(tokens, 0);
  if (first < tokens.size() && tokens[first].Is("SHOW")) {
    std::string show = ShowStatement(tokens, first);
    if (!show.empty()) return {show};
  }
  if (first < tokens.size() && tokens[first].Is("OPTIMIZE")) return {"VACUUM"};

  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const SqlToken& token = tokens[i];
    if (token.What == SqlToken::Kind::DoubleQuoted) {
      out += DoubleToSingleQuoted(token.Text);
      continue;
    }
    if (token.Is("TYPE") || token.Is("ENGINE")) {
      // Table options of the server ("TYPE=MyISAM") mean nothing here.
      const std::size_t eq = NextSolid(tokens, i + 1);
      if (eq < tokens.size() && tokens[eq].IsPunct('=')) {
        i = NextSolid(tokens, eq + 1);
        continue;
      }
    }
    if (token.Is("SUBSTRING")) {
      const std::size_t open = NextSolid(tokens, i + 1);
      if (open < tokens.size() && tokens[open].IsPunct('(')) {
        const std::size_t close = MatchingParen(tokens, open);
        std::size_t fromAt = 0, forAt = 0;
        int depth = 0;
        for (std::size_t k = open + 1; k < close; ++k) {
          if (tokens[k].IsPunct('(')) ++depth;
          if (tokens[k].IsPunct(')')) --depth;
          if (depth == 0 && tokens[k].Is("FROM") && !fromAt) fromAt = k;
          if (depth == 0 && tokens[k].Is("FOR") && !forAt) forAt = k;
        }
        if (fromAt && close < tokens.size()) {
          std::vector<SqlToken> inner(tokens.begin() + open + 1, tokens.begin() + fromAt);
          std::string text = "substr(" + Trimmed(AdaptSql(JoinTokens(inner)).front()) + ", ";
          const std::size_t fromEnd = forAt ? forAt : close;
          text += Trimmed(AdaptSql(JoinTokens(tokens, fromAt + 1, fromEnd)).front());
          if (forAt) text += ", " + Trimmed(AdaptSql(JoinTokens(tokens, forAt + 1, close)).front());
          out += text + ")";
          i = close;
          continue;
        }
        out += "substr";
        continue;
      }
    }
    if (token.Is("BINARY")) {
      // CAST(x AS BINARY): compare and sort by bytes.
      std::size_t back = out.find_last_not_of(" \t\r\n");
      if (back != std::string::npos && back >= 1 && SameName(out.substr(back - 1, 2), "AS")) {
        out += "BLOB";
        continue;
      }
    }
    out += token.Text;
    if (token.Is("LIKE")) {
      // The server's LIKE escapes with a backslash; say so here.
      std::size_t pattern = NextSolid(tokens, i + 1);
      if (pattern >= tokens.size()) continue;
      std::size_t patternEnd = pattern;
      if (tokens[pattern].IsPunct('(')) {
        patternEnd = MatchingParen(tokens, pattern);
      } else if (tokens[pattern].What == SqlToken::Kind::Word) {
        // A function call such as UPPER(:p) is the whole pattern.
        const std::size_t call = NextSolid(tokens, pattern + 1);
        if (call < tokens.size() && tokens[call].IsPunct('(')) patternEnd = MatchingParen(tokens, call);
      }
      const std::size_t after = NextSolid(tokens, patternEnd + 1);
      if (after < tokens.size() && tokens[after].Is("ESCAPE")) continue;
      std::string patternText;
      for (std::size_t k = i + 1; k <= patternEnd && k < tokens.size(); ++k)
        patternText += tokens[k].What == SqlToken::Kind::DoubleQuoted ? DoubleToSingleQuoted(tokens[k].Text)
                                                                      : tokens[k].Text;
      // char(92) is the backslash; a quoted backslash would read as an escaped
      // quote to a later pass over this text and hide the parameters after it.
      out += patternText + " ESCAPE char(92)";
      i = patternEnd;
    }
  }
  return {out};
}

}  // namespace vyr
