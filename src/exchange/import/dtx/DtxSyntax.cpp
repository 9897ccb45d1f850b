/*
 * Takes the lines and values of conversion tables apart and computes texts from them.
 * ParseDTXFieldRef turns a rule line into a DtxFieldRef; when the rule's source is an operator
 * chain, Source holds it in the form ApplyDTXValueOps evaluates against a data line. That
 * evaluation goes operator by operator through ApplyOneValueOp, which shares a ChainState of
 * number memory and a found flag for the length of one chain. The remaining routines are
 * independent text steps. Positions are byte columns, and Big5 characters take two of them.
 */
#include "exchange/import/dtx/DtxSyntax.h"

#include <array>
#include <cstdint>
#include <vector>

#include "common/formulas/MathExpression.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// One pair of enclosing double quotes removed.
std::string WithoutEnclosingQuotes(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

bool IsAsciiWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Cut at every comma (a comma is never the second byte of a character).
std::vector<std::string> SplitAtCommas(std::string_view text) {
  std::vector<std::string> items;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    if (comma == std::string_view::npos) {
      items.emplace_back(text.substr(from));
      return items;
    }
    items.emplace_back(text.substr(from, comma - from));
    from = comma + 1;
  }
}

// Lives for one chain, so nothing carries over to the next value. Expressions can read M0 to M9,
// but slices store only into M1 and M2; the other cells stay 0.
struct ChainState {
  std::array<double, 10> Memory{};
  bool Found = false;
};

// One operator of a chain: gives its raw text and its data text.
void ApplyOneValueOp(std::string_view line, std::string op, bool numeric, ChainState& state, std::string& raw,
                     std::string& data) {
  raw.clear();
  data.clear();
  op = Trim(op);
  bool markFound = false, skipIfFound = false, deleteZeros = false;
  // Marks are peeled off the end in any order until none is left, so "1.5.DLZ.?" becomes "1.5"
  // with two flags set. This has to come before the tests below, which look at quotes and dots.
  for (bool again = true; again;) {
    again = false;
    if (std::string_view(op).ends_with(".?")) {
      markFound = again = true;
      op.resize(op.size() - 2);
    } else if (std::string_view(op).ends_with(".!")) {
      skipIfFound = again = true;
      op.resize(op.size() - 2);
    } else if (std::string_view(op).ends_with(".DLZ")) {
      deleteZeros = again = true;
      op.resize(op.size() - 4);
    }
  }
  int memoryToStore = -1;
  double numberToStore = 0;
  if (op.size() >= 2 && op.front() == '"' && op.back() == '"') {
    // A constant fills raw but not data, so it does not count as found text when the chain ends in
    // ".E".
    raw = op.substr(1, op.size() - 2);
  } else if (op.find('.') != std::string::npos) {
    // A slice is start.length with an optional memory cell: "1.5.M1" gives "1", "5" and "M1".
    const std::vector<std::string> parts = [&] {
      std::vector<std::string> out;
      std::size_t from = 0;
      for (;;) {
        const std::size_t dot = op.find('.', from);
        out.push_back(op.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos) return out;
        from = dot + 1;
      }
    }();
    std::string lengthText = parts.size() > 1 ? parts[1] : std::string();
    // A lower-case "a" after the length, as in "1.10a", asks for the slice without its outer
    // blanks.
    const bool trimmedSlice = !lengthText.empty() && lengthText.back() == 'a';
    if (trimmedSlice) lengthText.pop_back();
    int start = 0, length = 0;
    // A slice with a bad number, a bad cell name or too many parts yields empty text and stores
    // nothing.
    const bool memoryOk = parts.size() == 2 || (parts.size() == 3 && (parts[2] == "M1" || parts[2] == "M2"));
    if (memoryOk && ReadDTXInteger(parts[0], start) && ReadDTXInteger(lengthText, length) && start > 0 &&
        length > 0) {
      raw = SliceColumns(line, start, length);
      // Taken before any number conversion, so a blank slice still counts as empty even if raw
      // then becomes a number text.
      data = Trim(raw);
      if (trimmedSlice) raw = data;
      if (numeric || parts.size() == 3) {
        std::string prefix, suffix;
        double number = 0;
        SplitNumberText(raw, prefix, number, suffix);
        if (parts.size() == 3) {
          // The digit of "M1" or "M2" is the index of the cell. The number is kept for M1 and M2
          // even when the chain is not numeric and raw stays plain text.
          memoryToStore = parts[2][1] - '0';
          numberToStore = number;
        }
        if (numeric) raw = GeneralFloatText(number);
      }
    }
  } else {
    // Cell names are replaced by their numbers before evaluation: with 12 in M1 and 3 in M2,
    // "M1*M2" becomes "12*3" and gives 36. Text that names no cell yields nothing. An operator
    // with a dot has already gone to the slice branch, so an expression holds no decimal point of
    // its own.
    std::string expression;
    bool namesMemory = false;
    for (std::size_t i = 0; i < op.size(); ++i) {
      if (op[i] == 'M' && i + 1 < op.size() && op[i + 1] >= '0' && op[i + 1] <= '9') {
        expression += GeneralFloatText(state.Memory[static_cast<std::size_t>(op[i + 1] - '0')]);
        namesMemory = true;
        ++i;
      } else {
        expression += op[i];
      }
    }
    if (namesMemory) {
      const double result = EvaluateMathExpression(expression);
      // The error flags belong to the latest evaluation, so they must be read before another one
      // runs. On an error raw stays empty.
      if (!LastMathParse().ParseError && !LastMathParse().MathError) raw = GeneralFloatText(result);
    }
  }
  // The last character is kept, so "007" gives "7" and "000" gives "0".
  if (deleteZeros)
    while (raw.size() > 1 && raw.front() == '0') raw.erase(0, 1);
  // With "(1.5.?).(10.5.!)" the second slice is used only when the first is blank: text in the
  // first sets Found, and the second then clears itself. Found stays set for the rest of the
  // chain.
  if (markFound && !Trim(raw).empty()) state.Found = true;
  if (skipIfFound && state.Found) {
    raw.clear();
    data.clear();
  }
  // Done last and regardless of the clearing above, so a slice that adds no text can still supply
  // its number to a later expression.
  if (memoryToStore >= 0) state.Memory[static_cast<std::size_t>(memoryToStore)] = numberToStore;
}

}  // namespace

// The range is checked before narrowing to int, and value is untouched on failure.
bool ReadDTXInteger(std::string_view text, int& value) {
  std::int64_t number = 0;
  if (!TryTextToInt(Trim(text), number) || number < -2147483647 || number > 2147483647) return false;
  value = static_cast<int>(number);
  return true;
}

int DTXIntegerOr(std::string_view text, int fallback) {
  int value = fallback;
  return ReadDTXInteger(text, value) ? value : fallback;
}

bool MatchDTXKeyword(std::string_view line, std::string_view name) {
  const std::string wanted = "::" + std::string(name) + "::";
  return line.size() >= wanted.size() && Big5UpperCase(line.substr(0, wanted.size())) == wanted;
}

std::string DTXValueFrom(std::string_view line, int column) {
  // A column below 1 is read as column 1.
  const std::size_t from = column < 1 ? 0 : static_cast<std::size_t>(column - 1);
  return from >= line.size() ? std::string() : std::string(line.substr(from));
}

// Only the length of keyword is used, so the caller must have matched it to the line and pass it
// with its colons. The answer is judged by its first letters, so text after YES or NO does not
// matter.
bool ReadDTXYesNo(std::string_view line, std::string_view keyword, bool& value) {
  const std::string rest = Big5UpperCase(line.substr(std::min(line.size(), keyword.size())));
  if (std::string_view(rest).starts_with("YES")) {
    value = true;
    return true;
  }
  if (std::string_view(rest).starts_with("NO")) {
    value = false;
    return true;
  }
  return false;
}

bool ParseDTXFieldRef(std::string_view lineIn, DtxFieldRef& ref) {
  ref = DtxFieldRef{};
  // The extra commas supply empty items for those a short rule leaves out, so the fixed indexes
  // below always exist.
  const std::string line = std::string(lineIn) + ",,,,,,,,,,";
  std::size_t open = Big5Find(line, "<");
  std::size_t close = Big5Find(line, ">");
  // Angle brackets win over square ones; the square pair is looked for only when an angle bracket
  // is missing.
  if (open == std::string::npos || close == std::string::npos) {
    open = Big5Find(line, "[");
    close = Big5Find(line, "]");
    if (open == std::string::npos || close == std::string::npos) return false;
  }
  if (close < open) return false;
  const std::string target = Big5UpperCase(Trim(std::string_view(line).substr(open + 1, close - open - 1)));
  if (target == "FNAME" || target == "FN") {
    ref.Target = -1;
  } else if (!ReadDTXInteger(target, ref.Target)) {
    return false;
  }
  // Items end at every comma, quoted or not, so neither a constant nor an operator chain in a rule
  // can contain one.
  std::vector<std::string> items = SplitAtCommas(std::string_view(line).substr(close + 1));
  items.erase(items.begin());  // the text before the first comma
  for (std::string& item : items) item = Trim(item);
  items.resize(std::max<std::size_t>(items.size(), 8));

  // The first item decides the source. "11" gives Start 11; "TWD", quoted or not, gives Start 0
  // and Source "*TWD"; "((1.2).(3.4))" gives Start -1 and Source "(1.2).(3.4)".
  const std::string& start = items[0];
  int startColumn = 0;
  if (ReadDTXInteger(start, startColumn)) {
    // Zero and negative columns become 0, which keeps -1 free to mean an operator chain.
    ref.Start = startColumn >= 1 ? startColumn : 0;
  } else if (std::string_view(start).starts_with("((") &&
             (std::string_view(start).ends_with("))") || std::string_view(start).ends_with("E)"))) {
    ref.Start = -1;
    ref.Source = start.substr(1, start.size() - 2);
  } else {
    ref.Start = 0;
    ref.Source = "*" + WithoutEnclosingQuotes(start);
  }
  ref.Length = DTXIntegerOr(items[1], 0);
  ref.Width = items[2] == "W" ? -2 : DTXIntegerOr(items[2], -1);
  ref.Option = items[3];
  ref.NumberA = DTXIntegerOr(items[4], -1);
  ref.NumberB = DTXIntegerOr(items[5], -1);
  ref.ReplaceLists = items[6];
  ref.Column = DTXIntegerOr(items[7], 0);
  return true;
}

void ExtractBracketText(std::string_view textIn, std::string& first, std::string& second) {
  first.clear();
  second.clear();
  const std::string text = Trim(textIn);
  const std::size_t close = Big5Find(text, "]");
  const std::size_t open = Big5Find(text, "[");
  // If the first "]" stands before the first "[", both results stay empty.
  if (open == std::string::npos || close == std::string::npos || open > close) return;
  first = text.substr(open + 1, close - open - 1);
  const std::string rest = text.substr(close + 1);
  const std::size_t open2 = Big5Find(rest, "[");
  const std::size_t close2 = Big5Find(rest, "]");
  if (open2 != std::string::npos && close2 != std::string::npos && open2 < close2)
    second = rest.substr(open2 + 1, close2 - open2 - 1);
}

std::string SliceColumns(std::string_view line, int start, int length) {
  if (start < 1 || length < 1 || static_cast<std::size_t>(start - 1) >= line.size()) return {};
  const std::size_t from = static_cast<std::size_t>(start - 1);
  const std::size_t end = std::min(line.size(), from + static_cast<std::size_t>(length));
  std::string slice(line.substr(from, end - from));
  // One walk over the characters tells whether each edge cuts one in two.
  auto step = [&line](std::size_t at) -> std::size_t {
    // A lead byte at the very end counts as one byte, so the walk never passes the end of the
    // line.
    return IsBig5LeadByte(line[at]) && at + 1 < line.size() ? 2 : 1;
  };
  // The walk must start at the beginning of the line, since the second byte of a character can
  // look like a letter or a lead byte. If it steps over an edge, that edge lies inside a
  // character. For "A中B", columns 1 to 2 give "A" and a blank, and columns 3 to 4 give a blank and
  // "B".
  std::size_t at = 0;
  while (at < from) at += step(at);
  if (at != from) slice.front() = ' ';
  while (at < end) at += step(at);
  if (at != end) slice.back() = ' ';
  return slice;
}

// Raw texts are joined for the result, while the data texts only tell whether the line held
// anything. A chain that does not start with "(" gives empty text.
std::string ApplyDTXValueOps(std::string_view line, std::string_view chainIn, bool numeric) {
  ChainState state;
  std::string rest = Trim(chainIn);
  std::string raws, datas;
  bool ending = false;
  while (!rest.empty() && rest.front() == '(') {
    std::string op;
    const std::size_t next = Big5Find(rest, ").(");
    if (next != std::string::npos) {
      op = rest.substr(1, next - 1);
      // Skips the ")" and the dot, so the rest again starts with "(" as the loop requires.
      rest = Trim(std::string_view(rest).substr(next + 2));
    } else {
      const std::size_t last = Big5Find(rest, ").E");
      if (last != std::string::npos) {
        op = rest.substr(1, last - 1);
        ending = true;
      } else {
        // The last operator may lack its closing parenthesis.
        op = rest.substr(1, rest.back() == ')' ? rest.size() - 2 : rest.size() - 1);
      }
      rest.clear();
    }
    std::string raw, data;
    ApplyOneValueOp(line, op, numeric, state, raw, data);
    raws += raw;
    datas += data;
  }
  // For blank columns, the chain (1.2).("-").(5.5).E gives nothing, whereas without ".E" the dash
  // would remain.
  if (ending && datas.empty()) return {};
  // Leading blanks are kept; only the right end is trimmed.
  return TrimRight(raws);
}

std::string ApplyDTXReplace(std::string_view textIn, std::string_view fromList, std::string_view toList) {
  std::string text(textIn);
  // This from-text with an empty to-list swaps the two signs in one pass, so "1.234,56" becomes
  // "1,234.56". Two replacements in a row could not do this, as the second would undo the first.
  if (fromList == "更換.,"_b5 && toList.empty()) {
    for (char& c : text) {  // "." and "," are never the second byte of a character
      if (c == '.')
        c = ',';
      else if (c == ',')
        c = '.';
    }
    return text;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string from(fromList), to(toList);
  // Pairs are split off while both lists still have a separator, 20 at most. What is left of each
  // list forms one last pair, in which any remaining "||" is plain text.
  while (pairs.size() < 20) {
    const std::size_t a = Big5Find(from, "||");
    const std::size_t b = Big5Find(to, "||");
    if (a == std::string::npos || b == std::string::npos) break;
    pairs.emplace_back(from.substr(0, a), to.substr(0, b));
    from.erase(0, a + 2);
    to.erase(0, b + 2);
  }
  pairs.emplace_back(from, to);
  // A later pair works on the result of the earlier ones: with A to B and then B to C, an "A" ends
  // up as "C".
  for (const auto& [f, t] : pairs) {
    if (f.empty()) continue;
    // A from-text of one byte, "*" and one byte stands for a whole span: "(*)" with an empty
    // to-text turns "AB(12)C" into "ABC".
    const bool wildcard = f.size() == 3 && f[1] == '*' && !IsBig5LeadByte(f[0]) && !IsBig5LeadByte(f[2]);
    if (!wildcard) {
      text = Big5ReplaceAll(text, f, t);
      continue;
    }
    // Each span is replaced once, left to right, so a to-text that holds the
    // two characters itself cannot make the replacing go on for ever.
    std::size_t from = 0;
    for (;;) {
      const std::size_t open = Big5Find(text, std::string_view(&f[0], 1), from);
      const std::size_t close = Big5Find(text, std::string_view(&f[2], 1), from);
      if (open == std::string::npos || close == std::string::npos || close <= open) break;
      text.replace(open, close - open + 1, t);
      from = open + t.size();
    }
  }
  return text;
}

std::string GetDTXListItem(std::string_view lineIn, int n) {
  // The added comma closes the last item, so it is found like the others.
  std::string rest = Trim(lineIn) + ",";
  std::string item;
  for (int i = 0; i < n; ++i) {
    int depth = 0;
    bool quoted = false;
    std::size_t comma = std::string::npos;
    for (std::size_t pos = 0; pos < rest.size(); pos += Big5CharSize(rest, pos)) {
      const char c = rest[pos];
      if (IsBig5LeadByte(c)) continue;
      if (quoted) {
        if (c == '"') {
          // A doubled quote inside a quoted item is a literal quote; its second half is skipped so
          // it does not end the item.
          if (pos + 1 < rest.size() && rest[pos + 1] == '"')
            ++pos;
          else
            quoted = false;
        }
      } else if (c == '[') {
        ++depth;
      } else if (c == ']') {
        if (depth > 0) --depth;
      } else if (c == '"' && depth == 0) {
        quoted = true;
      } else if (c == ',' && depth == 0) {
        comma = pos;
        break;
      }
    }
    // Also reached when a bracket or quote is never closed, because the commas after it, the added
    // one included, do not separate.
    if (comma == std::string::npos) return {};
    item = Trim(std::string_view(rest).substr(0, comma));
    rest.erase(0, comma + 1);
  }
  // The first item may be a bracketed target: "<12>" comes back as "12". Only the first of each
  // bracket sign is blanked.
  if (n == 1) {
    for (const char* mark : {"<", ">", "[", "]"}) {
      const std::size_t pos = Big5Find(item, mark);
      if (pos != std::string::npos) item[pos] = ' ';
    }
    item = Trim(item);
  }
  if (item.size() >= 2 && item.front() == '"' && item.back() == '"')
    item = Big5ReplaceAll(std::string_view(item).substr(1, item.size() - 2), "\"\"", "\"");
  return item;
}

std::string EmptyIfBig5Text(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return {};
  return std::string(text);
}

std::string MaskBig5Chars(std::string_view text, bool keepSingleBytes) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t size = Big5CharSize(text, pos);
    // A lone lead byte at the end of the text is treated as a Chinese character too.
    if (size == 2 || IsBig5LeadByte(text[pos])) {
      if (!keepSingleBytes) out.append(size, ' ');
    } else {
      out += text[pos];
    }
    pos += size;
  }
  // Characters were only dropped, so out is never longer than text and resize can only pad: "A中B"
  // becomes "AB" and two blanks.
  if (keepSingleBytes) out.resize(text.size(), ' ');
  return out;
}

std::string SqueezeBlanks(std::string_view textIn) {
  const std::string text = Trim(textIn);
  std::string out;
  bool lastWasWordChar = false;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text[pos] == ' ') {
      std::size_t end = pos;
      while (end < text.size() && text[end] == ' ') ++end;
      // The characters on both sides of the run decide: "AB  12 中 3" becomes "AB 12中3".
      if (lastWasWordChar && end < text.size() && !IsBig5LeadByte(text[end]) && IsAsciiWordChar(text[end]))
        out += ' ';
      pos = end;
      continue;
    }
    const std::size_t size = Big5CharSize(text, pos);
    lastWasWordChar = size == 1 && IsAsciiWordChar(text[pos]);
    out.append(text, pos, size);
    pos += size;
  }
  return out;
}

// Two blanks match the two bytes of the wide one, and trimming afterwards also removes wide blanks
// at either end.
std::string ReplaceWideBlanks(std::string_view text) { return Trim(Big5ReplaceAll(text, "　"_b5, "  ")); }

}  // namespace vyr
