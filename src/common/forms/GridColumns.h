// The columns of a data grid as the shared routines see them (the forms map
// them onto their grid widgets): showing, hiding, titling and sizing them.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct GridColumn {
  std::string FieldName;
  std::string Title;
  int Width = 64;
  char Alignment = 'L';  // 'L', 'R' or 'C'
  std::vector<std::string> PickList;
};
using GridColumns = std::vector<GridColumn>;

// The index of the first column bound to the field (exact name); -1 when none.
int FindGridColumn(const GridColumns& columns, const std::string& fieldName);
// Deletes the column bound to the field unless keep.
void DeleteGridColumnUnless(GridColumns& columns, bool keep, const std::string& fieldName);
// With show, titles the column with the worded caption; autoWidth makes it
// 8 pixels per byte of the caption plus 8 when that exceeds 40; alignment
// "L", "R" or "C" (others leave it).
void SetGridColumnTitle(GridColumns& columns, bool show, const std::string& fieldName, bool autoWidth,
                        const std::string& alignment, const std::string& caption);
// Shrinks the columns, first to last, so that they fit the total width as
// far as each may shrink (to 208 or its own width when narrower); the
// English goods-name column EName1 leaves 250 for the rest.
void FitGridColumnWidths(int totalWidth, GridColumns& columns);
// Removes the field (compared in capitals) from a dataset's field list
// unless keep.
void DropDatasetField(std::vector<std::string>& fieldNames, bool keep, const std::string& fieldName);

}  // namespace vyr
