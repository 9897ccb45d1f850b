// A small tokenizer of SQL texts, enough to adapt the program's statements to
// each engine without touching quoted texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

struct SqlToken {
  enum class Kind { Space, Word, Number, SingleQuoted, DoubleQuoted, Backquoted, Param, Punct } What;
  std::string Text;  // as written, quotes included

  bool Is(std::string_view word) const;  // a word, ASCII case-insensitive
  bool IsPunct(char c) const { return What == Kind::Punct && Text.size() == 1 && Text[0] == c; }
  // The name of a word or backquoted identifier, without quotes.
  std::string Name() const;
};

std::vector<SqlToken> TokenizeSql(std::string_view sql);
std::string JoinTokens(const std::vector<SqlToken>& tokens, std::size_t from = 0,
                       std::size_t to = std::string::npos);
// Index of the next token that is not a space at or after from; tokens.size() if none.
std::size_t NextSolid(const std::vector<SqlToken>& tokens, std::size_t from);
// Index of the parenthesis closing the one at open; tokens.size() if none.
std::size_t MatchingParen(const std::vector<SqlToken>& tokens, std::size_t open);
// Text with every apostrophe doubled, in apostrophes.
std::string SingleQuoted(std::string_view text);
// A double-quoted text of the program ("a ""b""") as the apostrophe-quoted
// string the servers read ('a "b"'): they take double quotes for names.
std::string DoubleQuotedAsString(std::string_view quoted);

}  // namespace vyr
