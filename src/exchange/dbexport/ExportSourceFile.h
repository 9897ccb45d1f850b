// A data file loaded for the database export: its header entries and body
// tables read whole from the work tables of its load folder, so the engines
// walk rows by number without moving any open table.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vyr {

// One body table (Item, Packing, eTrade, Body) as rows of cells.
struct ExportSourceTable {
  std::vector<std::string> Columns;
  std::vector<int> Sizes;
  std::vector<std::vector<std::string>> Rows;
  // The index of the column of that name (ASCII case ignored); -1 when none.
  int ColumnIndex(const std::string& name) const;
  // The cell of row (from 0) in the named column; empty when either is missing.
  std::string Cell(int row, const std::string& column) const;
  int RowCount() const { return static_cast<int>(Rows.size()); }
  // True when every cell of the row is blank.
  bool RowIsBlank(int row) const;
};

class ExportSourceFile {
 public:
  // Reads Entry and the body tables of the folder; false when Entry cannot
  // be read (a missing body table reads as an empty one).
  bool Load(const std::string& folder);
  const std::string& Folder() const { return folder_; }

  // The entry's effective value (a mask line skipped, dates and declaration
  // numbers normalised); empty when the entry is missing.
  std::string EntryValue(int entryNo) const;
  // The entry's lines without comment lines and a first line holding "^".
  std::vector<std::string> EntryLines(int entryNo) const;
  // Line 0 is the value, line n (1 and up) the line of index n of the lines.
  std::string HeaderLine(int entryNo, int line) const;
  // The entry's lines each ended by CR LF.
  std::string HeaderText(int entryNo) const;

  // The body table of that name; an empty table when it was not there.
  const ExportSourceTable& Body(const std::string& name) const;

 private:
  std::string folder_;
  std::map<int, std::string> entries_;
  std::map<std::string, ExportSourceTable> bodies_;
};

}  // namespace vyr
