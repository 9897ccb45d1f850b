/*
 * Reads RTF in a single pass over its bytes and collects the visible text as lines. A stack of
 * group states follows the braces, so hiding and the replacement count are inherited inwards and
 * restored when a group closes. Visible characters go through one lambda that applies both, while
 * paragraph ends push the collected line.
 */
#include "exchange/import/dtx/RtfText.h"

#include <cctype>
#include <cstdlib>

#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

bool IsSkippedDestination(const std::string& word) {
  static const char* const kSkipped[] = {"fonttbl",
                                         "colortbl",
                                         "stylesheet",
                                         "info",
                                         "pict",
                                         "object",
                                         "header",
                                         "footer",
                                         "themedata",
                                         "listtable",
                                         "listoverridetable",
                                         "generator",
                                         "latentstyles",
                                         "rsidtbl"};
  for (const char* name : kSkipped)
    if (word == name) return true;
  return false;
}

struct RtfGroup {
  bool Skip = false;
  int UnicodeSkip = 1;  // replacement characters after a \u character
};

}  // namespace

std::vector<std::string> RtfToTextLines(std::string_view rtf) {
  std::vector<std::string> lines;
  std::string line;
  // The bottom entry is never popped, so groups.back() stays valid even with surplus closing
  // braces.
  std::vector<RtfGroup> groups{RtfGroup{}};
  bool groupStart = false;  // the next control word is the first of its group
  int pendingSkip = 0;      // replacement characters still to skip
  auto emit = [&](const std::string& text) {
    // Hidden text is dropped before the count below is touched, so it uses up no replacement
    // characters.
    if (groups.back().Skip) return;
    if (pendingSkip > 0) {
      --pendingSkip;
      return;
    }
    line += text;
  };
  for (std::size_t pos = 0; pos < rtf.size();) {
    const char c = rtf[pos];
    if (c == '{') {
      // A copy of the enclosing state: what the group changes is gone at its closing brace.
      groups.push_back(groups.back());
      groupStart = true;
      ++pos;
      continue;
    }
    if (c == '}') {
      if (groups.size() > 1) groups.pop_back();
      groupStart = false;
      ++pos;
      continue;
    }
    // Raw line breaks are mere layout of the RTF source and yield no text.
    if (c == '\r' || c == '\n') {
      ++pos;
      continue;
    }
    if (c != '\\') {
      groupStart = false;
      emit(std::string(1, c));
      ++pos;
      continue;
    }
    // A control symbol or word.
    ++pos;
    if (pos >= rtf.size()) break;
    const char symbol = rtf[pos];
    if (!std::isalpha(static_cast<unsigned char>(symbol))) {
      ++pos;
      if (symbol == '*') {
        if (groupStart) groups.back().Skip = true;
      } else if (symbol == '\'') {
        if (pos + 2 <= rtf.size()) {
          const std::string hex(rtf.substr(pos, 2));
          emit(std::string(1, static_cast<char>(std::strtol(hex.c_str(), nullptr, 16))));
          pos += 2;
        }
      } else if (symbol == '~') {
        emit(" ");
      } else if (symbol == '\\' || symbol == '{' || symbol == '}') {
        emit(std::string(1, symbol));
      } else if (symbol == '\r' || symbol == '\n') {
        if (!groups.back().Skip) {
          lines.push_back(line);
          line.clear();
        }
      }
      groupStart = false;
      continue;
    }
    std::string word;
    while (pos < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[pos]))) word += rtf[pos++];
    std::string number;
    if (pos < rtf.size() && (rtf[pos] == '-' || std::isdigit(static_cast<unsigned char>(rtf[pos]))))
      number += rtf[pos++];
    while (pos < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[pos]))) number += rtf[pos++];
    // One blank after a control word ends the word and is not text; a second blank would be.
    if (pos < rtf.size() && rtf[pos] == ' ') ++pos;
    const bool first = groupStart;
    groupStart = false;
    // These names hide a group only as its first control word.
    if (first && IsSkippedDestination(word)) {
      groups.back().Skip = true;
    } else if (word == "par" || word == "line") {
      if (!groups.back().Skip) {
        lines.push_back(line);
        line.clear();
      }
    } else if (word == "tab") {
      emit("\t");
    } else if (word == "uc") {
      groups.back().UnicodeSkip = std::atoi(number.c_str());
    } else if (word == "u" && !number.empty()) {
      long code = std::strtol(number.c_str(), nullptr, 10);
      // RTF writes the code as a signed 16-bit number: -3913 stands for 61623.
      if (code < 0) code += 65536;
      emit(CodePointsToBig5(std::u32string(1, static_cast<char32_t>(code))));
      // Set after the character itself is emitted, or that character would be the first one
      // skipped.
      pendingSkip = groups.back().UnicodeSkip;
    }
  }
  // Keeps a last line that has no paragraph end, without adding a blank line after a text that has
  // one.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace vyr
