/*
 * Breaks Big5 text into lines and field-wide pieces measured in bytes, keeping the two bytes of a
 * Chinese character together. WrapValueToField drives the work: in mode "A" it takes slices,
 * squeezes or wraps those that are too long and carries the overflow into the next slice. What is
 * left at the end, or the whole text in other modes, goes through MarkTokenBreaks and then
 * SplitTextAtWidth, in that order because the splitter turns the marks into line ends. CutAtWidth
 * uses the same boundary tests to take a single head off a text.
 */
#include "exchange/import/readers/NLLayout.h"

#include "common/text/Big5Text.h"
#include "common/text/TextWrap.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

bool BeginsBig5Char(const std::string& text, std::size_t pos) {
  return pos < text.size() && IsBig5CharBoundary(text, pos) && IsBig5LeadByte(text[pos]) &&
         pos + 1 < text.size();
}

// True on the second byte of a character, where a cut would split it; callers then cut one byte
// earlier.
bool EndsBig5Char(const std::string& text, std::size_t pos) {
  return pos < text.size() && !IsBig5CharBoundary(text, pos);
}

// Removes up to count occurrences of the pair's blank; false when the text
// has fewer than count of them.
bool RemoveBlanks(std::string& piece, const std::string& pair, std::size_t blankAt, int count) {
  std::string out = piece;
  int removed = 0;
  for (std::size_t pos = 0; removed < count;) {
    const std::size_t found = Big5Find(out, pair, pos);
    if (found == std::string::npos) break;
    out.erase(found + blankAt, 1);
    ++removed;
    pos = found + pair.size() - 1;
  }
  // All or nothing: piece stays untouched on failure, so the caller can try the next pair on the
  // full text.
  if (removed < count) return false;
  piece = out;
  return true;
}

}  // namespace

int SplitTextAtWidth(const std::string& textIn, int width, std::vector<std::string>& list,
                     bool& startsWithBars) {
  std::string text = TrimRight(textIn);
  // Closing bars are dropped first: at width 3, "abc||" would otherwise give "abc" and then an
  // empty line.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "||") == 0 &&
      IsBig5CharBoundary(text, text.size() - 2))
    text = TrimRight(text.substr(0, text.size() - 2));
  startsWithBars = text.starts_with("||");
  if (text.empty()) {
    list.emplace_back();
    return 1;
  }
  const std::size_t step = width < 1 ? text.size() : static_cast<std::size_t>(width);
  int added = 0;
  // The first "||" and mark at a character from pos on: a match found from
  // an earlier place still counts while it lies at or after pos, so the
  // text is searched again only past it.
  std::size_t bars = 0, mark = 0;
  auto findFrom = [&text](std::string_view needle, std::size_t pos, std::size_t& found, bool known) {
    if (!known || (found != std::string::npos && found < pos)) found = Big5Find(text, needle, pos);
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t limit = pos + step;
    findFrom("||", pos, bars, added > 0);
    findFrom("\x02", pos, mark, added > 0);
    std::size_t end = 0, next = 0;
    if (bars != std::string::npos && bars < limit) {
      end = bars;
      next = bars + 2;
    } else if (mark != std::string::npos && mark < limit) {
      end = mark;
      next = mark + 1;
    } else if (text.size() - pos <= step) {
      end = next = text.size();
    } else if (BeginsBig5Char(text, limit) || text[limit] == ' ') {
      end = next = limit;
    } else if (EndsBig5Char(text, limit)) {
      // The limit falls inside a character, so the whole character moves to the next line and this
      // one is a byte short.
      end = next = limit - 1;
    } else {
      // Cuts after the last blank, ")" or Chinese character that fits, else hard at the limit. "ab
      // cdefg" at width 5 gives "ab" and "cdefg".
      end = limit;
      for (std::size_t p = pos; p < limit;) {
        const std::size_t size = Big5CharSize(text, p);
        if (p + size > limit) break;
        if (size == 2 || text[p] == ' ' || text[p] == ')') end = p + size;
        p += size;
      }
      if (end <= pos) end = limit;
      next = end;
    }
    // At width 1 a two-byte character leaves next at pos. Taking it whole keeps the loop moving,
    // at the price of a line one byte too wide.
    if (next <= pos) next = end = pos + Big5CharSize(text, pos);
    list.push_back(Trim(std::string_view(text).substr(pos, end - pos)));
    ++added;
    pos = next;
  }
  return added;
}

std::string MarkTokenBreaks(const std::string& textIn, const std::vector<std::string>& tokens) {
  std::string text = textIn;
  for (const std::string& token : tokens) {
    // A blank token would reduce the search text to a single blank and break the line at every
    // word.
    if (Trim(token).empty()) continue;
    const std::string wanted = " " + Trim(token);
    // Overwriting the blank removes the match, which is what ends the loop; the text keeps its
    // length.
    for (std::size_t found; (found = Big5Find(text, wanted)) != std::string::npos;) text[found] = '\x02';
  }
  return text;
}

std::string CutAtWidth(const std::string& text, int widthIn, std::string& rest) {
  rest.clear();
  const std::size_t width = widthIn < 1 ? 1 : static_cast<std::size_t>(widthIn);
  if (text.size() <= width) return text;
  std::size_t cut = width;
  if (BeginsBig5Char(text, width)) {
    cut = width;
  } else if (EndsBig5Char(text, width)) {
    cut = width - 1;
  } else {
    std::size_t last = 0;
    for (std::size_t p = 0; p < width;) {
      const std::size_t size = Big5CharSize(text, p);
      if (p + size > width) break;
      if (size == 2 || text[p] == ' ' || text[p] == ')' || text[p] == ',') last = p + size;
      p += size;
    }
    // A break after the first byte alone is ignored, so ",abcdef" at width 4 is cut after "abc"
    // and not after the comma.
    if (last > 1) cut = last;
  }
  if (cut == 0) cut = Big5CharSize(text, 0);
  rest = TrimLeft(text.substr(cut));
  return text.substr(0, cut);
}

std::string WrapValueToField(const std::string& mode, const std::string& text, int ruleWidth, int fieldLength,
                             const std::vector<std::string>& tokens, bool* startsWithBars) {
  std::string out, pending;
  const int width = fieldLength < 1 ? 1 : fieldLength;
  if (mode != "A") {
    pending = text;
  } else {
    const std::size_t step =
        ruleWidth < 1 ? std::max<std::size_t>(text.size(), 1) : static_cast<std::size_t>(ruleWidth);
    for (std::size_t pos = 0; pos < text.size();) {
      const std::string_view head = Big5SafeHead(std::string_view(text).substr(pos), step);
      const std::size_t size = head.empty() ? Big5CharSize(text, pos) : head.size();
      std::string piece = TrimRight(std::string_view(text).substr(pos, size));
      pos += size;
      // Overflow from the slice before goes in front, so the joined piece can exceed the width
      // even when the slice itself fits.
      if (!pending.empty()) piece = piece.empty() ? pending : pending + " " + piece;
      pending.clear();
      const int excess = static_cast<int>(piece.size()) - width;
      if (excess > 0) {
        static const struct {
          const char* Pair;
          std::size_t BlankAt;
        } kWays[] = {{"  ", 0}, {", ", 1}, {". ", 1}, {" (", 0}, {") ", 1}, {": ", 1}, {" :", 0}};
        // Each blank removed saves one byte, and the first pair with enough occurrences wins. "ab,
        // cd, ef" in a field of 8 is 2 over and becomes "ab,cd,ef".
        for (const auto& way : kWays)
          if (RemoveBlanks(piece, way.Pair, way.BlankAt, excess)) break;
      }
      if (static_cast<int>(piece.size()) <= width) {
        out += PadRightSpaces(piece, width);
        continue;
      }
      std::vector<std::string> lines;
      WrapTextBig5(piece, width, lines, true, true, false);
      if (lines.empty()) continue;
      out += PadRightSpaces(lines[0], width);
      // Only the first wrapped line fills this field; the others wait for the next slice or the
      // final split.
      for (std::size_t i = 1; i < lines.size(); ++i) pending += (pending.empty() ? "" : " ") + Trim(lines[i]);
    }
  }
  if (!pending.empty()) {
    std::vector<std::string> lines;
    bool bars = false;
    SplitTextAtWidth(MarkTokenBreaks(pending, tokens), width, lines, bars);
    // Set only when text was left to split; otherwise the caller's value stays as it was.
    if (startsWithBars != nullptr) *startsWithBars = bars;
    for (const std::string& line : lines) out += PadRightSpaces(line, width);
  }
  return out;
}

}  // namespace vyr
