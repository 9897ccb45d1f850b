// Reading one body table of a data file into the current columns of its work
// table: file columns map onto work columns by name, values that became too
// long are squeezed or wrapped into the following rows of the same item, and
// values of a column that became wider keep their alignment.
#pragma once

#include <string>
#include <vector>

namespace vyr::datafile {

class DataFileInput;

// One field definition of the file (its own CB22D row) of a body type.
struct FileBodyColumn {
  std::string Name;  // "F" + the file's FieldNo
  int Width = 0;     // the file's FieldLength
  std::string Kind;  // the file's Attribute
};

// What the reading of one body table needs beside the file.
struct BodyReadContext {
  std::string Folder;                   // the work database
  std::vector<FileBodyColumn> Columns;  // the file's definitions of this body type, in file order
  bool Utf8File = false;                // cells are UTF-8
  bool UseOneBigBMark = false;          // a heading's continuation rows stay unmarked
  std::string FileCountryCode;          // "886" or "86"
};

// Reads a body table (row and column counts, column names, cells) from the
// file into tableName of the folder. A table the folder lacks (or an empty
// name) has its cells read and dropped, so the next table is read from its
// own start. False on a read or database error, which is logged and
// shown; the rows read so far stay.
bool ReadBodyTable(DataFileInput& input, const std::string& tableName, const BodyReadContext& context);

// One cell fitted to a target column: the squeeze, sign and alignment rules
// for a value whose column became narrower or wider. Returns the value to
// store; cut receives the pieces that did not fit (empty when it fits).
std::string FitCellToColumn(const std::string& value, const std::string& fileKind, int fileWidth,
                            int targetWidth, std::vector<std::string>& cut);

}  // namespace vyr::datafile
