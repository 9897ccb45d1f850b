// A tiny .XLS workbook built byte by byte for the tests: BIFF8 records of
// the sheets in a compound-file container with one Workbook stream.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace vyr::test {

struct BiffCell {
  enum Kind { Text, Number, Date };
  int Row = 0;
  int Column = 0;
  Kind Type = Text;
  std::u16string TextValue;  // Text cells
  double NumberValue = 0;    // Number cells; Date cells hold the serial
  unsigned Xf = 0;           // the cell's format record; 0: general, or dated
};

struct BiffSheet {
  std::u16string Name;
  std::vector<BiffCell> Cells;
  std::string Records{};  // further records of the sheet (BiffRecord), before its cells
};

// One record: its type, length and body.
std::string BiffRecord(unsigned type, const std::string& body);

// The bytes of 16-bit words, low byte first, for the bodies of records.
std::string BiffWords(std::initializer_list<unsigned> words);

// A FORMULA record of the cell (from 0) with its parsed tokens and the
// number Excel last computed, in the general cell format.
std::string BiffFormulaCell(unsigned row, unsigned column, const std::string& tokens, double cached = 0);

// The bytes of an .XLS file holding the sheets. Date cells carry the
// built-in format "m/d/yy h:mm". globals are further records of the
// workbook (fonts, formats, cell formats), written after its own five fonts
// and seventeen cell formats: a cell format added there is number 17 on.
std::string BuildBiffWorkbook(const std::vector<BiffSheet>& sheets, const std::string& globals = {});

// The same with the Workbook stream kept in the mini stream, as Excel keeps
// one under 4096 bytes; empty when the records reach 4096 bytes.
std::string BuildSmallBiffWorkbook(const std::vector<BiffSheet>& sheets, const std::string& globals = {});

}  // namespace vyr::test
