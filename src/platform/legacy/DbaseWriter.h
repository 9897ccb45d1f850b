// dBASE tables (.DBF, with a dBASE III memo file .DBT beside it when a column
// is a memo) written by our own writer, for other systems that read such
// files: the table is held in memory as its columns and the bytes of its
// rows, edited there and saved whole through a temporary file. Text cells
// hold the Big5 bytes as given.
#pragma once

#include <string>
#include <vector>

#include "platform/legacy/LegacyTable.h"

namespace vyr {

struct DbaseColumn {
  std::string Name;  // at most 10 characters
  char Type = 'C';   // 'C' text, 'N' number, 'D' date, 'L' logical, 'M' memo (10 bytes)
  int Length = 1;
  int Decimals = 0;
};

class DbaseTableData {
 public:
  std::vector<DbaseColumn> Columns;
  // Each row: the cells of the columns in order, without the deletion mark.
  std::vector<std::string> Rows;
  // The memo texts; a memo cell holds the number (from 1) of its text here,
  // blank for none. Saving writes them as the memo file's blocks.
  std::vector<std::string> Memos;

  // -1 when there is no column of that name (ASCII case ignored).
  int ColumnIndex(const std::string& name) const;
  std::size_t CellOffset(int column) const;
  std::size_t RowLength() const;
  // A row of blank cells.
  std::string BlankRow() const;
  // The cell bytes of a value in that column: text cut Big5-safely and padded,
  // numbers right-aligned with the column's decimals, dates as yyyymmdd, a
  // null as blanks. False (with the reason) for a number too wide for the
  // column or a text where a number belongs.
  // A memo column is refused here: its text goes to Memos (below).
  bool EncodeCell(int column, const LegacyValue& value, std::string& cell, std::string& error) const;
  // As above; a memo text is kept whole in Memos and its cell refers to it.
  bool EncodeCell(int column, const LegacyValue& value, std::string& cell, std::string& error);
  void SetCell(std::string& row, int column, const std::string& cell) const;
  std::string Cell(const std::string& row, int column) const;
  // The memo text a memo cell refers to; empty for a blank cell.
  std::string MemoText(const std::string& row, int column) const;
};

// Reads a table this writer (or another dBASE III/IV program) wrote, with the
// texts of its memo file; rows marked deleted are left out. False with the
// reason for anything else.
bool LoadDbaseTableData(const std::string& path, DbaseTableData& table, std::string& error);
// The file's bytes; today is the last-changed date of the header.
std::string DbaseTableBytes(const DbaseTableData& table, TDateTime today);
// The memo file's bytes: a header block, then each memo the rows refer to
// from a block of its own, ended by two 0x1A bytes.
std::string DbaseMemoBytes(const DbaseTableData& table);
// Saves through a temporary file (the memo file first, when there are memo
// columns); false with the reason, the old file kept.
bool SaveDbaseTableData(const std::string& path, const DbaseTableData& table, TDateTime today,
                        std::string& error);

}  // namespace vyr
