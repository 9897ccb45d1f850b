// The layout text of a flat EDI message: the rows of EDIApp written as
// comma-separated lines between "::TYPE::", "::Name::", "::Title::",
// "::Remark::", "::Body::" and "::End::", so that installations exchange
// their layouts; and the editor's computed values over the same rows.
#pragma once

#include <string>
#include <vector>

#include "edi/flat/EDILayout.h"

namespace vyr {

// The lines of a layout text (customs layouts with the logic-check column;
// flatMode: an interface-file layout of the export formats, without it).
std::vector<std::string> BuildLayoutText(const std::string& code, const std::string& title, bool flatMode,
                                         const std::vector<EDIAppRec>& rows);

// The fields of one row line: separated by commas outside double quotes,
// trimmed; a quoted field loses its quotes and doubled quotes inside become one.
std::vector<std::string> ParseLayoutCsvField(const std::string& line);

struct LayoutImport {
  bool Accepted = false;  // the text was of a kind the editor takes
  std::string Code;       // from ::Name::
  std::string Title;      // from ::Title::
  int Rows = 0;           // rows added
};

// Reads a layout text into EDIApp (and EDIMsg, or ExpMsg in flatMode).
// A text of the wrong kind is refused with "匯入格式錯誤 !" and changes
// nothing; a name longer than 6 bytes is refused with its message and
// imports no rows. Rows that cannot be posted are passed over. Every value
// from the text is bound, never spliced into a statement.
LayoutImport ImportLayoutText(const std::vector<std::string>& lines, bool flatMode);

// Deletes the rows of a message from EDIApp.
void DeleteLayoutRows(const std::string& code);

// The first byte of a field in its record: 1 plus the lengths of the rows
// of the same message and record before it; 0 for a SEQ of 0 or below.
int LayoutStartPosition(const std::string& code, const std::string& recName, int seq);

}  // namespace vyr
