// The cells of an .XLS (BIFF) workbook as the BIFF library reads them, read
// in a child process: the library faults on some damaged workbooks (it takes
// lengths inside records on trust), and such a fault must not end the
// program. The .XLS readers build their CSV text and Excel forms from these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vyr {

struct XlsCell {
  unsigned Row = 0;           // from 0
  unsigned short Column = 0;  // from 0
  int Type = 0;               // the library's cell type (FREEXL_CELL_...)
  std::int64_t Integer = 0;
  double Number = 0;
  std::string Text;  // UTF-8; dates and times as the library writes them
};

struct XlsSheetCells {
  std::string Name;  // UTF-8
  unsigned Rows = 0;
  unsigned short Columns = 0;
  std::vector<XlsCell> Cells;  // the cells that are not empty, row by row
};

// Every sheet of the workbook at path (Big5). False when it is no readable
// workbook: its container is damaged, the library refuses it or faults.
bool ReadXlsWorkbookCells(const std::string& path, std::vector<XlsSheetCells>& sheets);

}  // namespace vyr
