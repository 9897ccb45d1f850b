// The field rows of a text export format (table ExpApp): reading them in key
// order, the start position of each field in its line, and the SEQ of a row
// to be inserted.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class Table;

struct ExportFieldRow {
  std::string Code;
  std::string RecName;
  int Seq = 0;
  std::string CName;
  int Length = 0;
  char Attribute = ' ';
  std::string FixString;
  char Type = ' ';
  int FieldNo = 0;
  int LineNo = 0;
  int StartPos = 0;
  int Width = 0;
  char Part = ' ';
  int Dec = -1;
};

// The rows of one format of the main database, by RecName (blank first), SEQ
// and CName. The code is bound, never spliced into the statement.
std::vector<ExportFieldRow> ReadExportFieldRows(const std::string& code);

// The current row of an open ExpApp cursor.
ExportFieldRow ExportFieldRowAt(Table& table);

// The position at which each row starts in its fixed-width line: 1 plus the
// lengths of the rows of the same record label with a smaller SEQ, a
// sub-record start setting the position back to 1; 0 for a SEQ of 0 or less.
// The rows are those of one format in key order.
std::vector<int> ExportStartPositions(const std::vector<ExportFieldRow>& rows);

// The SEQ of a row inserted before the current row of the ExpApp cursor
// among the rows of the same code and record label (the current SEQ - 5, or
// the last + 10 at the end); the cursor stays on its row.
int ProposeExportFieldSeq(Table& table, const std::string& code, const std::string& recName);

// The attributes that start a record: X, R, m, M.
bool IsRecordStartAttribute(char attribute);
// A record start without a type cannot repeat: the editor warns about it.
bool NeedsTypeWarning(char attribute, char type);

}  // namespace vyr
