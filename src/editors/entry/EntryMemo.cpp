// Line and caret commands of the header editor's memo.
#include "editors/entry/EntryMemo.h"

#include <algorithm>
#include <cstddef>

#include "platform/text/Big5.h"

namespace vyr {

namespace {

constexpr int kTabWidth = 8;
constexpr int kMostBlankLines = 100;

// Gives an empty memo its first line and clamps the caret, so the commands that call this can
// index and cut at the caret. The reference goes stale once Lines grows or that line is erased, so
// callers finish with it first.
std::string& CaretLine(EntryMemo& memo) {
  if (memo.Lines.empty()) memo.Lines.emplace_back();
  memo.ClampCaret();
  return memo.Lines[static_cast<std::size_t>(memo.Caret.Row)];
}

// The mask line's "^" columns; empty without a mask line.
std::vector<int> MaskStops(const EntryMemo& memo) {
  // Any first line holding "^" supplies stops here, a looser test than IsPrintMaskLine, which also
  // rejects other characters. "^__^" gives 0 and 3, in ascending order, which both mask moves rely
  // on.
  std::vector<int> stops;
  if (memo.Lines.empty() || Big5Find(memo.Lines[0], "^") == std::string::npos) return stops;
  const std::string& mask = memo.Lines[0];
  for (std::size_t at = Big5Find(mask, "^"); at != std::string::npos; at = Big5Find(mask, "^", at + 1))
    stops.push_back(static_cast<int>(at));
  return stops;
}

// Moves the caret to col of its line, padding the line with blanks to reach it.
void CaretToColumn(EntryMemo& memo, int col) {
  std::string& line = CaretLine(memo);
  if (static_cast<int>(line.size()) < col) line.append(static_cast<std::size_t>(col) - line.size(), ' ');
  memo.Caret.Col = col;
  // A column aimed at the second byte of a Chinese character falls back to its first.
  if (!IsBig5CharBoundary(line, static_cast<std::size_t>(col))) --memo.Caret.Col;
}

}  // namespace

void EntryMemo::ClampCaret() {
  const int rows = static_cast<int>(Lines.size());
  // The inner max keeps the upper bound at 0 for an empty memo, as std::clamp is undefined when
  // the upper bound is below the lower.
  Caret.Row = std::clamp(Caret.Row, 0, std::max(rows - 1, 0));
  if (Lines.empty()) {
    Caret.Col = 0;
    return;
  }
  const std::string& line = Lines[static_cast<std::size_t>(Caret.Row)];
  Caret.Col = std::clamp(Caret.Col, 0, static_cast<int>(line.size()));
  // Runs after the length clamp; one step back is enough because a character has at most two
  // bytes.
  if (!IsBig5CharBoundary(line, static_cast<std::size_t>(Caret.Col))) --Caret.Col;
}

bool IsPrintMaskLine(const std::string& line) {
  // A Chinese character's lead byte is none of these, so its trail byte
  // never counts as a caret.
  return line.find('^') != std::string::npos && line.find_first_not_of("^_ ") == std::string::npos;
}

std::string MemoMaskLine(const EntryMemo& memo) {
  return !memo.Lines.empty() && IsPrintMaskLine(memo.Lines[0]) ? memo.Lines[0] : std::string();
}

void SplitMemoLine(EntryMemo& memo) {
  std::string& line = CaretLine(memo);
  // The tail is copied before the cut, and the line reference is not used after the insert, which
  // may move the strings. The caret stays at the end of the shortened line.
  const std::string rest = line.substr(static_cast<std::size_t>(memo.Caret.Col));
  line.erase(static_cast<std::size_t>(memo.Caret.Col));
  memo.Lines.insert(memo.Lines.begin() + memo.Caret.Row + 1, rest);
  memo.Changed = true;
}

void EraseAfterCursor(EntryMemo& memo) {
  std::string& line = CaretLine(memo);
  if (line.empty()) {
    // Text cut from column 0 leaves an empty line in place, so removing the line itself takes a
    // second call.
    memo.Lines.erase(memo.Lines.begin() + memo.Caret.Row);
  } else {
    line.erase(static_cast<std::size_t>(memo.Caret.Col));
  }
  memo.ClampCaret();
  memo.Changed = true;
}

void InsertBlankLines(EntryMemo& memo, int count) {
  if (count < 1) return;
  count = std::min(count, kMostBlankLines);
  // Called for its effect only: the insert position needs an existing, clamped row. The row number
  // is kept, so the caret ends on the first new blank line.
  CaretLine(memo);
  memo.Lines.insert(memo.Lines.begin() + memo.Caret.Row, static_cast<std::size_t>(count), std::string());
  memo.Caret.Col = 0;
  memo.Changed = true;
}

void DeleteLines(EntryMemo& memo, int count) {
  for (int i = 0; i < count && !memo.Lines.empty(); ++i) {
    // Clamping on each pass lets deletion go on upwards once the last row is gone: with lines A,
    // B, C, the caret on B and a count of 3, B, C and then A go.
    memo.ClampCaret();
    memo.Lines.erase(memo.Lines.begin() + memo.Caret.Row);
    memo.Changed = true;
  }
  memo.ClampCaret();
}

void AppendLineAtEnd(EntryMemo& memo) {
  memo.ClampCaret();
  if (memo.Caret.Row + 1 < static_cast<int>(memo.Lines.size())) return;
  memo.Lines.emplace_back();
  memo.Changed = true;
}

void CaretToStart(EntryMemo& memo) { memo.Caret = MemoCaret{}; }

void CaretToEnd(EntryMemo& memo) {
  memo.Caret.Row = std::max(static_cast<int>(memo.Lines.size()) - 1, 0);
  memo.Caret.Col = memo.Lines.empty() ? 0 : static_cast<int>(memo.Lines.back().size());
}

void CaretToPriorMaskField(EntryMemo& memo) {
  if (memo.Lines.empty()) return;
  memo.ClampCaret();
  const int col = memo.Caret.Col;
  const std::vector<int> stops = MaskStops(memo);
  if (stops.empty()) {
    // From column 13 the caret goes to 8, from 16 also to 8, and at 0 it stays.
    memo.Caret.Col = col % kTabWidth == 0 ? std::max(col - kTabWidth, 0) : col / kTabWidth * kTabWidth;
  } else {
    int target = -1;
    for (int stop : stops)
      if (stop < col) target = stop;
    if (target < 0) return;
    CaretToColumn(memo, target);
  }
  memo.ClampCaret();
}

void CaretToNextMaskField(EntryMemo& memo) {
  if (memo.Lines.empty()) memo.Lines.emplace_back();
  memo.ClampCaret();
  const int col = memo.Caret.Col;
  const std::vector<int> stops = MaskStops(memo);
  int target = 0;
  if (stops.empty()) {
    target = (col + 1) / kTabWidth * kTabWidth + kTabWidth;
  } else if (col >= static_cast<int>(memo.Lines[0].size())) {
    // At or past the mask's end the move wraps to its first stop.
    target = stops.front();
  } else {
    const auto next = std::find_if(stops.begin(), stops.end(), [col](int stop) { return stop > col; });
    // With stops 0, 6 and 12, column 6 leads to 12, and a column after the last stop wraps to 0.
    target = next == stops.end() ? stops.front() : *next;
  }
  CaretToColumn(memo, target);
}

void OverwriteKeyPress(EntryMemo& memo, const std::string& typed) {
  // The cast matters where char is signed: Big5 lead bytes would be negative and be refused as
  // control characters.
  if (typed.empty() || static_cast<unsigned char>(typed[0]) < 0x20) return;
  std::string& line = CaretLine(memo);
  const std::size_t at = static_cast<std::size_t>(memo.Caret.Col);
  if (at < line.size()) {
    // Sizes may differ: one typed byte over a Chinese character shortens the line by one.
    line.replace(at, Big5CharSize(line, at), typed);
  } else {
    line += typed;
    // The line break after the caret is what the key replaces.
    const std::size_t next = static_cast<std::size_t>(memo.Caret.Row) + 1;
    if (next < memo.Lines.size()) {
      // Typing X at the end of "ab" above "cd" gives the single line "abXcd", with the caret after
      // X.
      line += memo.Lines[next];
      memo.Lines.erase(memo.Lines.begin() + static_cast<std::ptrdiff_t>(next));
    }
  }
  memo.Caret.Col += static_cast<int>(typed.size());
  memo.Changed = true;
}

void InsertTextAtCaret(EntryMemo& memo, const std::string& text, bool pad) {
  std::string& line = CaretLine(memo);
  const std::size_t at = static_cast<std::size_t>(memo.Caret.Col);
  std::string inserted = text;
  if (pad && at > 0) inserted = " " + inserted;
  // Measured before the trailing blank is added, so the caret lands right after the text: "X"
  // padded into "abcd" at column 2 gives "ab X cd" with the caret at 4.
  const std::size_t caret = at + inserted.size();
  if (pad && at < line.size()) inserted += " ";
  line.insert(at, inserted);
  memo.Caret.Col = static_cast<int>(caret);
  memo.Changed = true;
}

}  // namespace vyr
