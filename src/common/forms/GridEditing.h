// The editing rules of the data grid's text cells, on Big5 bytes: overwrite
// that replaces whole characters, tab stops taken from the column title, the
// cut at the caret, typing within a byte limit, and the flow-on of typed text
// into the following rows of a fixed-width field. Positions are 0-based byte
// offsets (a caret sits before the byte it names) unless a routine says
// otherwise; carets always lie on character boundaries.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// Typing inserts (true) or overwrites in the grids and the memo editor: one
// mode for all of them, kept while the program runs. A grid takes it when
// entered and leaves its own there when left; Insert switches it.
bool& GridInsertMode();

// Texts longer than this are never split by the flow-on: they stay whole.
inline constexpr std::size_t kLongestFlowText = 199;

struct SplitText {
  std::string Kept;   // stays in this row
  std::string Carry;  // moves on to the next row
};

// Splits a text at the byte limit so that no Chinese character is cut: a
// character across the limit moves on whole, and a word of single-byte
// characters moves on from the last blank or Chinese character before the
// limit; with neither, the first limit bytes stay. A text exactly as long as
// the limit is split the same way (its last word moves on); shorter texts,
// and texts longer than kLongestFlowText, stay whole.
SplitText SplitAtLimit(std::string_view text, std::size_t limit);

// Bytes after the caret that a character typed in overwrite mode replaces:
// a whole Chinese character, a carriage return with its line feed, or one
// byte; 0 at the end of the text.
std::size_t OverwriteLength(std::string_view text, std::size_t caret);

// The state of the in-place editor.
struct CellEdit {
  std::string Text;
  std::size_t Caret = 0;
  std::size_t SelStart = 0;
  std::size_t SelLength = 0;
};

// Types key (one character, 1 or 2 bytes) into the editor: it replaces the
// selection, or in overwrite mode (no selection) the character after the
// caret. False, with edit unchanged, when the result would pass the byte
// limit (0: no limit).
bool TypeIntoCell(CellEdit& edit, std::string_view key, std::size_t limit, bool overwrite);

// The tab stops of a cell are the "^" characters of its column title; stops
// are 1-based title positions, 0 meaning none. The previous stop is the
// nearest at or left of the character just left of the caret; the next stop
// is the nearest from two characters right of the caret on.
std::size_t PreviousTabStop(std::string_view title, std::size_t caret);
std::size_t NextTabStop(std::string_view title, std::size_t caret);
// The editor at a stop: the text, right-trimmed, padded with blanks to
// stop - 1 bytes when it is shorter (otherwise unchanged), and the caret
// before the stop's position.
CellEdit GoToTabStop(std::string_view text, std::size_t stop);

// What typing key at the caret does to a full cell of a word-wrapped field,
// and to the row after it.
struct FlowInput {
  std::string Text;  // the cell's text
  std::size_t Caret = 0;
  std::size_t Limit = 0;    // the field's byte width
  std::string Key;          // the typed character
  bool HasNext = false;     // a row follows the current one
  std::string Next;         // the field's text in that row
  bool NextLocked = false;  // that row's wrap-checker field is not empty
};

enum class FlowNextRow {
  Join,    // the following row takes NextText
  Insert,  // a new row before the following one takes NextText
  Append,  // a new row at the end takes NextText
};

struct FlowResult {
  // False: no flow; the key is typed as in any cell (TypeIntoCell).
  bool Flows = false;
  std::string Kept;  // the current row's new text
  FlowNextRow NextAction = FlowNextRow::Join;
  std::string NextText;
  // The caret ends in the following (or new) row, else in the current row.
  bool CaretInNext = false;
  std::size_t Caret = 0;
};

FlowResult FlowTyping(const FlowInput& input);

}  // namespace vyr
