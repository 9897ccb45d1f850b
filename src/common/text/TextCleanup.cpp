/*
 * Cleans and lays out Big5 text byte by byte. The check and the clean-up walk the text by the same
 * rule, a lead byte taking the next byte with it, so a cleaned text passes the check. The ruler
 * uses that rule too when it cuts lines into pieces.
 */
#include "common/text/TextCleanup.h"

#include <cstdio>

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "common/text/Big5Text.h"

namespace vyr {
namespace {

bool IsLead(char c) { return static_cast<unsigned char>(c) >= 0x80; }
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }

}  // namespace

std::string UnquoteText(std::string_view text) {
  if (text.empty() || text.front() != '"' || text.back() != '"') return std::string(text);
  if (text.size() == 1) return {};
  return std::string(text.substr(1, text.size() - 2));
}

bool HasBadChars(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLead(text[i])) {
      if (i + 1 >= text.size()) return true;
      // The second byte of a pair is skipped, so it is never judged as a control character.
      ++i;
    } else if (IsControl(text[i])) {
      return true;
    }
  }
  return false;
}

// Each bad byte is replaced by one blank, so the length and the columns stay as they were.
std::string CleanBadChars(std::string_view text) {
  std::string result(text);
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (IsLead(result[i])) {
      if (i + 1 >= result.size()) result[i] = ' ';
      ++i;
    } else if (IsControl(result[i])) {
      result[i] = ' ';
    }
  }
  return result;
}

std::string CleanBadCharsInLines(std::string_view text) {
  // Cleaning the whole text at once would turn its CR LF pairs into blanks.
  if (text.find("\r\n") == std::string_view::npos) return CleanBadChars(text);
  std::string result;
  for (const std::string& line : SplitTextLines(text)) result += CleanBadChars(line) + "\r\n";
  return result;
}

std::string SpacedDeclNoText(std::string_view declNo) {
  const std::string mask = Global.TabStopPatterns.empty() ? std::string() : Global.TabStopPatterns[0];
  return mask + "\r\n" + CopyBytes(declNo, 1, 2) + "    " + CopyBytes(declNo, 3, 2) + "    " +
         CopyBytes(declNo, 5, 2) + "     " + CopyBytes(declNo, 7, 3) + "     " + CopyBytes(declNo, 10, 5);
}

void AddColumnRuler(const std::vector<std::string>& lines, std::vector<std::string>& target, int width) {
  std::string tens = "    |";
  for (int d = 1; d <= 10; ++d) tens += std::string(9, ' ') + static_cast<char>('0' + d % 10);
  std::string units = "    |";
  for (int d = 0; d < 10; ++d) units += "1234567890";
  target.push_back(tens);
  target.push_back(units);
  target.push_back("----+" + std::string(100, '-'));

  for (std::size_t n = 0; n < lines.size(); ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d|", static_cast<int>((n + 1) % 10000));
    const std::string& line = lines[n];
    // With a width of 0 or less the loop below would never move on, and an empty line would get no
    // row at all.
    if (line.empty() || width <= 0) {
      target.push_back(number + line);
      continue;
    }
    std::size_t pos = 0;
    bool carry = false;  // a star owed to the next piece
    bool firstPiece = true;
    while (pos < line.size() || carry) {
      std::string piece = carry ? "*" : "";
      carry = false;
      while (static_cast<int>(piece.size()) < width && pos < line.size()) {
        const std::size_t size = IsLead(line[pos]) && pos + 1 < line.size() ? 2 : 1;
        if (static_cast<int>(piece.size() + size) <= width) {
          piece.append(line, pos, size);
        } else {
          // One place is left but the character needs two. At width 3, "ab", a two-byte character
          // and "c" give "ab*" and "*c"; carry also keeps the outer loop going when that character
          // was the last.
          piece += '*';
          carry = true;
        }
        pos += size;
      }
      target.push_back((firstPiece ? std::string(number) : std::string("    |")) + piece);
      firstPiece = false;
    }
  }
}

}  // namespace vyr
