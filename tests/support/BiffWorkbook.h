// A tiny .XLS workbook built byte by byte for the tests: BIFF8 records of
// the sheets in a compound-file container with one Workbook stream.
#pragma once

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
};

struct BiffSheet {
  std::u16string Name;
  std::vector<BiffCell> Cells;
};

// The bytes of an .XLS file holding the sheets. Date cells carry the
// built-in format "m/d/yy h:mm".
std::string BuildBiffWorkbook(const std::vector<BiffSheet>& sheets);

}  // namespace vyr::test
