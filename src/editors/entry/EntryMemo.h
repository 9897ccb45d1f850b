// The value memo of the header editor as a list of Big5 lines with a caret,
// and the line and caret commands the editor runs on it. Columns count bytes
// from 0; a Chinese character takes two.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct MemoCaret {
  int Row = 0;
  int Col = 0;
};

struct EntryMemo {
  std::vector<std::string> Lines;
  MemoCaret Caret;
  // Set by every change; leaving the entry stores it only when set.
  bool Changed = false;

  // The caret kept inside the text: a row that exists (0 for no lines) and a
  // column at most the line's length, never inside a Chinese character.
  void ClampCaret();
};

// A print mask: only carets, underscores and blanks, at least one caret. It
// places the fields of the value line under it and is no part of the value,
// so the input shows the lines below it only, and the input limits do not
// count it.
bool IsPrintMaskLine(const std::string& line);
// The first line when it is a print mask, else empty.
std::string MemoMaskLine(const EntryMemo& memo);

// The part of the caret's line after the caret becomes a new line below it.
void SplitMemoLine(EntryMemo& memo);
// A non-empty caret line is cut at the caret; an empty one is deleted.
void EraseAfterCursor(EntryMemo& memo);
// At most 100 empty lines before the caret's line; nothing below 1.
void InsertBlankLines(EntryMemo& memo, int count);
// The caret's line deleted count times.
void DeleteLines(EntryMemo& memo, int count);
// An empty line added when the caret stands on the last line.
void AppendLineAtEnd(EntryMemo& memo);
void CaretToStart(EntryMemo& memo);
void CaretToEnd(EntryMemo& memo);
// Ctrl+A and Ctrl+F: the previous or next tab stop (every 8 columns), or with
// a mask line (a first line holding "^") the previous or next "^" of it.
void CaretToPriorMaskField(EntryMemo& memo);
void CaretToNextMaskField(EntryMemo& memo);
// Typing over the text: the character after the caret (two bytes for a
// Chinese character, the line break at a line's end) is replaced by the typed
// text. Control characters (below a blank) change nothing.
void OverwriteKeyPress(EntryMemo& memo, const std::string& typed);
// The text put in at the caret; with pad a blank goes between it and text on
// either side.
void InsertTextAtCaret(EntryMemo& memo, const std::string& text, bool pad);

}  // namespace vyr
