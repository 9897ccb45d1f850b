// dBASE IV tables (.DBF, no memo file) written by our own writer, for other
// systems that read such files: the table is held in memory as its columns
// and the bytes of its rows, edited there and saved whole through a
// temporary file. Text cells hold the Big5 bytes as given.
#pragma once

#include <string>
#include <vector>

#include "platform/legacy/LegacyTable.h"

namespace vyr {

struct DbaseColumn {
  std::string Name;  // at most 10 characters
  char Type = 'C';   // 'C' text, 'N' number, 'D' date, 'L' logical
  int Length = 1;
  int Decimals = 0;
};

class DbaseTableData {
 public:
  std::vector<DbaseColumn> Columns;
  // Each row: the cells of the columns in order, without the deletion mark.
  std::vector<std::string> Rows;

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
  bool EncodeCell(int column, const LegacyValue& value, std::string& cell, std::string& error) const;
  void SetCell(std::string& row, int column, const std::string& cell) const;
  std::string Cell(const std::string& row, int column) const;
};

// Reads a table this writer (or another dBASE III/IV program) wrote; rows
// marked deleted are left out. False with the reason for anything else.
bool LoadDbaseTableData(const std::string& path, DbaseTableData& table, std::string& error);
// The file's bytes; today is the last-changed date of the header.
std::string DbaseTableBytes(const DbaseTableData& table, TDateTime today);
// Saves through a temporary file; false with the reason, the old file kept.
bool SaveDbaseTableData(const std::string& path, const DbaseTableData& table, TDateTime today,
                        std::string& error);

}  // namespace vyr
