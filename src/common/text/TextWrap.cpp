/*
 * Splits Big5 text into lines by first giving each byte a kind, then cutting only where the kinds
 * permit. WrapTextBig5 does the work: it looks for a forced "||" within the width, then for a
 * remainder that fits, and otherwise asks CutWithinWidth for a place. WrapLinesBig5 and
 * FirstWrappedLine are built on it. CutLineAtWidth stands apart, with simpler kinds and no
 * knowledge of "||". Widths count bytes, so a Chinese character takes two.
 */
#include "common/text/TextWrap.h"

#include <string_view>

#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

enum class ByteKind : unsigned char { Word, Break, Lead, Trail };

// One kind per byte, plus room past the end so that the byte after a full
// window can always be looked at.
std::vector<ByteKind> ClassifyBytes(std::string& text, bool breakAfterPunctuation, bool breakAnywhere) {
  // The kinds stay two longer than the text, also when a blank is appended below, because both
  // grow together.
  std::vector<ByteKind> kinds(text.size() + 2, ByteKind::Break);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsBig5LeadByte(byte)) {
      // A lead byte at the very end gets a blank as its partner, so that a Lead is always followed
      // by a Trail. This changes the caller's text, which must therefore be classified before its
      // length is used.
      if (i + 1 == text.size()) {
        text.push_back(' ');
        kinds.push_back(ByteKind::Break);
      }
      kinds[i] = ByteKind::Lead;
      kinds[++i] = ByteKind::Trail;
    } else if (breakAnywhere) {
      kinds[i] = ByteKind::Break;
    } else if (breakAfterPunctuation) {
      const bool breaks = byte == ' ' || byte == ')' || byte == '>' || byte == ']' || byte == '}';
      kinds[i] = breaks ? ByteKind::Break : ByteKind::Word;
    } else {
      const bool word =
          (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
      kinds[i] = word ? ByteKind::Word : ByteKind::Break;
    }
  }
  return kinds;
}

// Offset of "||" in text from start, on a character boundary of the kinds; npos when absent.
std::size_t FindForcedBreak(const std::string& text, const std::vector<ByteKind>& kinds, std::size_t start) {
  // The second byte of a Big5 character can have the value of '|', so a match may not begin on a
  // Trail.
  for (std::size_t i = start; i + 1 < text.size(); ++i) {
    if (kinds[i] != ByteKind::Trail && text[i] == '|' && text[i + 1] == '|') return i - start;
  }
  return std::string::npos;
}

// Length of the line cut within the width from start.
std::size_t CutWithinWidth(const std::vector<ByteKind>& kinds, std::size_t start, std::size_t width) {
  // Called only when more than width bytes remain, so start + width is still a byte of the text.
  // The full width stands if a character or break byte follows, or if the window ends on one.
  const ByteKind after = kinds[start + width];
  const ByteKind last = kinds[start + width - 1];
  if (after == ByteKind::Lead || after == ByteKind::Break || last == ByteKind::Trail ||
      last == ByteKind::Break)
    return width;
  // Otherwise goes back to the last break or Chinese character and cuts after it. "ab cdef" at
  // width 5 has 'd' last and 'e' next, so the blank at 2 gives length 3 and "cdef" moves down
  // whole.
  for (std::size_t i = start + width; i-- > start;) {
    if (kinds[i] == ByteKind::Break || kinds[i] == ByteKind::Trail) return i - start + 1;
  }
  // One unbroken word fills the window: cut it at the width, or one byte earlier if the last byte
  // is a Lead.
  for (std::size_t i = start + width; i-- > start;) {
    if (kinds[i] != ByteKind::Lead) return i - start + 1;
  }
  return width;
}

}  // namespace

int WrapTextBig5(const std::string& input, int width, std::vector<std::string>& list, bool trimContinuation,
                 bool breakAfterPunctuation, bool breakAnywhere) {
  std::string text = TrimRight(input);
  // An empty text leaves here as one empty line when the width is not negative. The plain search
  // for "||" may also hit the second byte of a character, which merely sends the text through the
  // loop below.
  if (static_cast<int>(text.size()) <= width && text.find("||") == std::string::npos) {
    list.push_back(text);
    return 1;
  }
  const std::vector<ByteKind> kinds = ClassifyBytes(text, breakAfterPunctuation, breakAnywhere);
  int added = 0;
  std::size_t start = 0;
  // With a width of zero or less nothing is added here, and the result is 0.
  while (start < text.size() && width > 0) {
    const std::size_t rest = text.size() - start;
    const std::size_t forced = FindForcedBreak(text, kinds, start);
    std::size_t length;
    // A mark right after a full line still counts, hence <=. A mark at offset 0 gives an empty
    // line, so "a||||b" becomes "a", "" and "b".
    if (forced != std::string::npos && forced <= static_cast<std::size_t>(width)) {
      length = forced;
    } else if (rest <= static_cast<std::size_t>(width)) {
      length = rest;
    } else {
      length = CutWithinWidth(kinds, start, width);
    }
    std::string_view line(text.data() + start, length);
    // The first line keeps its leading blanks, as an indent.
    list.push_back(trimContinuation && added > 0 ? Trim(line) : TrimRight(line));
    ++added;
    start += length;
    // Steps over the mark so that the next round doesn't find it again; a mark at the end of the
    // text adds no further line.
    if (text.compare(start, 2, "||") == 0) start += 2;
    // Blanks are skipped before the next line is measured, or they would use up part of its width.
    if (trimContinuation) {
      while (start < text.size() && text[start] == ' ') ++start;
    }
  }
  return added;
}

void WrapLinesBig5(std::vector<std::string>& list, int width, bool breakAnywhere) {
  std::vector<std::string> wrapped;
  for (const auto& line : list) WrapTextBig5(line, width, wrapped, true, false, breakAnywhere);
  list = std::move(wrapped);
}

// WrapTextBig5 leaves the first line's leading blanks in place, so they have to be removed here.
std::string FirstWrappedLine(const std::string& text, int width, bool trim, bool breakAnywhere) {
  std::vector<std::string> lines;
  WrapTextBig5(trim ? TrimLeft(text) : text, width, lines, trim, false, breakAnywhere);
  return lines.empty() ? std::string() : lines.front();
}

void CutLineAtWidth(std::string& text, int n, std::string& line) {
  const std::size_t width = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (width >= text.size()) {
    line = text;
    text.clear();
    return;
  }
  std::vector<ByteKind> kinds(text.size(), ByteKind::Word);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsBig5LeadByte(text[i]) && i + 1 < text.size()) {
      kinds[i] = ByteKind::Lead;
      kinds[++i] = ByteKind::Trail;
    }
  }
  std::size_t length = 0;
  // Tested before the text's size, so long texts don't split a character here either.
  if (width > 0 && kinds[width - 1] == ByteKind::Lead) {
    length = width - 1;
  } else if (text.size() >= 300) {
    // Long texts are cut at the width itself, not at a blank.
    length = width;
  } else {
    length = text.size();
    // The blank stays with the cut line: "ab cd ef" with n = 4 gives "ab " and leaves "cd ef". The
    // 300-byte test above sees only the text still left, so repeated cuts change over to this
    // search once the rest is shorter.
    for (std::size_t i = width; i-- > 0;) {
      if (kinds[i] == ByteKind::Trail || text[i] == ' ') {
        length = i + 1;
        break;
      }
    }
  }
  line = text.substr(0, length);
  text.erase(0, length);
}

}  // namespace vyr
