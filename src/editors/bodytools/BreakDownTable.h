// The breakdown table of packing lists: size columns, labelled rows of
// quantities, the readers of the cloth layout's header and data lines, and
// the writer that lays a table out as text lines.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// One size column. Region positions (1-based, in the breakdown text column)
// tell the cloth layout's reader under which characters its numbers stand.
struct BreakDownSize {
  std::string Label;
  int RegionStart = 0;
  int RegionEnd = 0;
};

struct BreakDownRow {
  std::string Label;
  std::string Unit;
  std::vector<double> Cells;  // one per size column; missing cells count 0
};

// The work state of one breakdown run. Sizes and rows grow as needed: a
// packing list of any length is counted whole.
struct BreakDownSheet {
  std::vector<BreakDownSize> Sizes;
  std::vector<BreakDownRow> Rows;
  std::vector<std::string> Output;  // every table and heading line written so far
  std::string LastLabel;            // the label of a data line without one
  int LastCartons = 0;              // the carton count of a row without carton number
  bool AlignWarningOff = false;     // the user answered the alignment warning with Ignore

  double Cell(std::size_t row, std::size_t size) const;
  void AddToCell(std::size_t row, std::size_t size, double value);
  // The row of the label, appended (with the unit) when there is none.
  std::size_t RowOf(const std::string& label, const std::string& unit);
  // The size column of the label, appended when there is none.
  std::size_t SizeOf(const std::string& label);
  void ClearTable();
};

// The carton count of a packing row's carton number; a number that counts
// no cartons takes the count of the row above.
int RowCartonCount(BreakDownSheet& sheet, const std::string& cartonNumber);

// Appends the table of the sheet's sizes and rows to the output lines and
// empties the table. An empty caption is "COLOR/SIZE :". Rows of one label
// are merged; with totalOnly the rows show their first quantity only.
void WriteBreakDownTable(BreakDownSheet& sheet, std::string caption, bool totalOnly);

// Reads a header line of the cloth layout ("COLOR/SIZE   S   M   L"): the
// table is emptied and each word becomes a size column with the region its
// numbers stand under.
void ParseSizeHeader(BreakDownSheet& sheet, const std::string& text);

// Reads a data line of the cloth layout ("RED  1  2  3 X 5") under the
// current size columns: the label, then per size the number standing under
// it, times the multiplier after "x" and times the cartons. The first
// prefixLength bytes of text are a goods code in front of the column's text.
// Numbers out of line with their size ask the user (once, until Ignore).
void AddSizeRow(BreakDownSheet& sheet, const std::string& text, const std::string& unit, int cartons,
                int rowNumber, int prefixLength);

// Carton numbers each followed by "," written as runs: "1,2,3,5,7,8," gives
// "1-3,5,7-8". Numbers below 1 are passed over.
std::string CompressCartonList(const std::string& cartons);

}  // namespace vyr
