/*
 * Edits Big5 text without taking the second byte of a character for a sign of its own. Deleting
 * and replacing go through Big5ReplaceAll, while the scans here step by Big5CharSize. Left and
 * right parts and tab expansion work on plain bytes. Quoting for SQL and stripping underline marks
 * also depend on switches in Global.
 */
#include "common/text/TextOperations.h"

#include <unordered_map>

#include "common/Global.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Full-width Big5 characters (two bytes as one key) and their ASCII pairs.
const std::unordered_map<unsigned, char>& FullWidthTable() {
  static const std::unordered_map<unsigned, char> table = [] {
    const std::string full =
        "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘ"
        "ｙｚ"
        "１２３４５６７８９０～！＠＃＄％︿＆＊（）＿＋＝－｛｝〔〕：”；＜＞．？／｜＼‧，’"_b5;
    const std::string_view half =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890~!@#$%^&*()_+=-{}[]:\";<>.?/|\\.,'";
    std::unordered_map<unsigned, char> pairs;
    // Sign i of half belongs to bytes 2i and 2i+1 of full, so both strings must keep the same
    // order. Two full-width dots lead to the same ".".
    for (std::size_t i = 0; i < half.size() && 2 * i + 1 < full.size(); ++i) {
      const unsigned key =
          static_cast<unsigned char>(full[2 * i]) << 8 | static_cast<unsigned char>(full[2 * i + 1]);
      pairs.emplace(key, half[i]);
    }
    return pairs;
  }();
  return table;
}

}  // namespace

void DeleteAllOf(std::string& text, std::string_view part) {
  if (!part.empty()) text = Big5ReplaceAll(text, part, "");
}

std::string RemoveAllOf(std::string_view text, std::string_view part) {
  std::string out(text);
  DeleteAllOf(out, part);
  return out;
}

std::string RemoveUnquotedBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t size = Big5CharSize(text, i);
    // A doubled quote toggles twice and leaves the state as it was. The text a "b c" d becomes a"b
    // c"d; after an unclosed quote the blanks stay to the end.
    if (size == 1 && text[i] == '"') quoted = !quoted;
    if (!(size == 1 && text[i] == ' ' && !quoted)) out += text.substr(i, size);
    i += size;
  }
  return out;
}

std::string UnquoteCsvValue(std::string_view text) {
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::string(text);
  return Big5ReplaceAll(text.substr(1, text.size() - 2), "\"\"", "\"");
}

std::string QuoteSQLText(std::string_view text) {
  // Only the inner quotes are doubled; the enclosing ones are not added here.
  if (Global.DatabaseMode != 1) return std::string(text);
  return Big5ReplaceAll(text, "'", "''");
}

int PosDBCS(std::string_view part, std::string_view text) {
  if (part.empty()) return 0;
  const std::size_t pos = Big5Find(text, part);
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

std::string SubstituteTextDBCS(std::string_view text, std::string_view oldPart, std::string_view newPart) {
  if (oldPart.empty()) return std::string(text);
  if (oldPart != "\036\036\036") return Big5ReplaceAll(text, oldPart, newPart);
  std::string out;
  std::size_t from = 0;
  // The search goes on behind the mark just replaced, so newPart is never searched; the rest after
  // the last mark is added below.
  for (std::size_t pos; (pos = text.find(oldPart, from)) != std::string_view::npos;
       from = pos + oldPart.size()) {
    out.append(text.substr(from, pos - from));
    out.append(newPart);
  }
  out.append(text.substr(from));
  return out;
}

std::string SubstituteText(std::string_view text, std::string_view oldPart, std::string_view newPart) {
  static const std::string kSwapPointAndComma = "更換.,"_b5;
  // Both signs are swapped in one pass, since two replacements in a row would merge them:
  // "1,234.5" becomes "1.234,5". Neither sign can be the second byte of a Big5 character, so going
  // byte by byte is enough.
  if (oldPart == kSwapPointAndComma && newPart.empty()) {
    std::string out(text);
    for (char& c : out) {
      if (c == '.')
        c = ',';
      else if (c == ',')
        c = '.';
    }
    return out;
  }
  return SubstituteTextDBCS(text, oldPart, newPart);
}

std::string FullWidthToHalfWidth(std::string_view text) {
  static const std::string kFullQuestionMark = "？"_b5;
  const auto& table = FullWidthTable();
  std::string half;
  half.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t size = Big5CharSize(text, i);
    if (size == 2) {
      const unsigned key = static_cast<unsigned char>(text[i]) << 8 | static_cast<unsigned char>(text[i + 1]);
      const auto found = table.find(key);
      if (found != table.end()) {
        half += found->second;
        i += 2;
        continue;
      }
    }
    half.append(text.substr(i, size));
    i += size;
  }
  // This runs last because the table has just turned each full-width question mark into "?"; those
  // and the ones already in the text become full-width together.
  return Big5ReplaceAll(half, "?", kFullQuestionMark);
}

std::string RightChars(std::string_view text, int n) {
  // This test must come before the cast, which would turn a negative n into a huge length.
  if (n <= 0) return {};
  if (static_cast<std::size_t>(n) >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - n));
}

std::string LeftChars(std::string_view text, int n) {
  if (n <= 0) return {};
  // A length beyond the end is cut down by substr, so a shorter text comes back whole.
  return std::string(text.substr(0, static_cast<std::size_t>(n)));
}

std::string StripUnderlineMarks(std::string_view value) {
  std::string out(value);
  if (!Global.PrintUnderLine || Big5Find(out, "_") == std::string::npos) return out;
  // The closing mark must be a character of its own, not the trail byte of a
  // Chinese character.
  if (out.size() >= 2 && out.front() == '_' && out.back() == '_' && IsBig5CharBoundary(out, out.size() - 1))
    out = out.substr(1, out.size() - 2);
  // The outer marks are gone by now, so "_a_ _b_" has become "a_ _b" and ends as "a_b". Only the
  // first such run is joined.
  const std::size_t pos = Big5Find(out, "_ _");
  if (pos != std::string::npos) out.replace(pos, 3, "_");
  return out;
}

void ExpandTabs(std::vector<std::string>& lines) {
  for (std::string& line : lines) {
    if (line.find('\t') == std::string::npos) continue;
    std::string expanded;
    for (char c : line) {
      // The length built so far is the current column: after "ab" a tab adds 6 blanks, at column 0
      // or 8 it adds a full 8.
      if (c == '\t')
        expanded.append(8 - expanded.size() % 8, ' ');
      else
        expanded += c;
    }
    line = std::move(expanded);
  }
}

}  // namespace vyr
