/*
 * Splits an SQL text into tokens that cover every byte, spaces included, so joining them gives the
 * text back unchanged. Callers walk the tokens by index: NextSolid steps over spaces,
 * MatchingParen finds the end of a group, and JoinTokens rebuilds a range. Quoted texts stay whole
 * in one token, which keeps words and parentheses inside them from being taken for SQL.
 */
#include "platform/db/SqlTokens.h"

#include <cctype>

#include "platform/db/FieldDefs.h"

namespace vyr {

bool SqlToken::Is(std::string_view word) const { return What == Kind::Word && SameName(Text, word); }

std::string SqlToken::Name() const {
  if (What == Kind::Backquoted && Text.size() >= 2) {
    std::string name;
    for (std::size_t i = 1; i + 1 < Text.size(); ++i) {
      name += Text[i];
      // A doubled backquote stands for one, so its second byte is skipped: `a``b` gives a`b.
      if (Text[i] == '`') ++i;
    }
    return name;
  }
  return Text;
}

namespace {

// Bytes from 0x80 up count as word bytes, which keeps UTF-8 letters inside one word.
bool IsWordByte(unsigned char c) { return c == '_' || c == '$' || c >= 0x80 || std::isalnum(c); }

}  // namespace

std::vector<SqlToken> TokenizeSql(std::string_view sql) {
  std::vector<SqlToken> tokens;
  std::size_t i = 0;
  while (i < sql.size()) {
    const unsigned char c = static_cast<unsigned char>(sql[i]);
    const std::size_t start = i;
    SqlToken::Kind kind;
    if (c <= ' ') {
      while (i < sql.size() && static_cast<unsigned char>(sql[i]) <= ' ') ++i;
      kind = SqlToken::Kind::Space;
    } else if (c == '\'' || c == '"' || c == '`') {
      ++i;
      while (i < sql.size()) {
        if (sql[i] == static_cast<char>(c)) {
          // A doubled quote belongs to the text, so 'it''s' stays one token; a text without a
          // closing quote runs to the end.
          if (i + 1 < sql.size() && sql[i + 1] == static_cast<char>(c)) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // A backslash escapes the next byte in the server's quoted texts.
        if (sql[i] == '\\' && c != '`' && i + 1 < sql.size()) ++i;
        ++i;
      }
      kind = c == '\'' ? SqlToken::Kind::SingleQuoted
                       : (c == '"' ? SqlToken::Kind::DoubleQuoted : SqlToken::Kind::Backquoted);
    } else if (c == ':' && i + 1 < sql.size() && IsWordByte(static_cast<unsigned char>(sql[i + 1])) &&
               !(i > 0 && sql[i - 1] == ':')) {
      // The second colon of "::" starts no parameter: a::b gives two Punct tokens and a Word.
      ++i;
      while (i < sql.size() && IsWordByte(static_cast<unsigned char>(sql[i]))) ++i;
      kind = SqlToken::Kind::Param;
    } else if (std::isdigit(c)) {
      while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '.')) ++i;
      // Digits are tested before word bytes, which include them; 0x1F and 1.5 are one token each,
      // 1e+5 is three.
      kind = SqlToken::Kind::Number;
    } else if (IsWordByte(c)) {
      while (i < sql.size() && IsWordByte(static_cast<unsigned char>(sql[i]))) ++i;
      kind = SqlToken::Kind::Word;
    } else {
      ++i;
      kind = SqlToken::Kind::Punct;
    }
    // Each branch has moved i on by at least one byte, so the loop ends and no token is empty.
    tokens.push_back({kind, std::string(sql.substr(start, i - start))});
  }
  return tokens;
}

std::string JoinTokens(const std::vector<SqlToken>& tokens, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < tokens.size() && i < to; ++i) text += tokens[i].Text;
  return text;
}

std::size_t NextSolid(const std::vector<SqlToken>& tokens, std::size_t from) {
  while (from < tokens.size() && tokens[from].What == SqlToken::Kind::Space) ++from;
  return from;
}

std::size_t MatchingParen(const std::vector<SqlToken>& tokens, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < tokens.size(); ++i) {
    if (tokens[i].IsPunct('(')) ++depth;
    // The depth falls only on a closing parenthesis, so in (a(b)c) the inner one brings it to 1
    // and the last one to 0.
    if (tokens[i].IsPunct(')') && --depth == 0) return i;
  }
  return tokens.size();
}

std::string SingleQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

std::string DoubleQuotedAsString(std::string_view quoted) {
  std::string inner;
  // The bound leaves out the closing quote, and "" gives an empty literal.
  for (std::size_t k = 1; k + 1 < quoted.size(); ++k) {
    inner += quoted[k];
    if (quoted[k] == '"' && quoted[k + 1] == '"') ++k;
  }
  return SingleQuoted(inner);
}

}  // namespace vyr
