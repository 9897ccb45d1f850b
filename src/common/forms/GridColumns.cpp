/*
 * Finds grid columns by exact field name and deletes, titles or resizes them in place; a name that
 * matches nothing changes nothing. Fitting the widths runs from left to right, so earlier columns
 * give up room before later ones. The dataset field list is compared in capitals instead, and
 * there all matches go.
 */
#include "common/forms/GridColumns.h"

#include <algorithm>

#include "common/text/Wording.h"
#include "platform/text/Big5.h"

namespace vyr {

int FindGridColumn(const GridColumns& columns, const std::string& fieldName) {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].FieldName == fieldName) return static_cast<int>(i);
  return -1;
}

void DeleteGridColumnUnless(GridColumns& columns, bool keep, const std::string& fieldName) {
  if (keep) return;
  const int index = FindGridColumn(columns, fieldName);
  if (index >= 0) columns.erase(columns.begin() + index);
}

void SetGridColumnTitle(GridColumns& columns, bool show, const std::string& fieldName, bool autoWidth,
                        const std::string& alignment, const std::string& caption) {
  const int index = FindGridColumn(columns, fieldName);
  if (!show || index < 0) return;
  GridColumn& column = columns[static_cast<std::size_t>(index)];
  column.Title = LocalizeWording(caption);
  if (autoWidth) {
    // A 4-byte title gives 40 and leaves the width alone; 5 bytes give 48.
    const int width = 8 * static_cast<int>(column.Title.size()) + 8;
    if (width > 40) column.Width = width;
  }
  if (alignment == "L" || alignment == "R" || alignment == "C") column.Alignment = alignment[0];
}

void FitGridColumnWidths(int totalWidth, GridColumns& columns) {
  int used = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    GridColumn& column = columns[i];
    const int own = column.Width;
    const int least = std::min(own, 208);
    int after = 0;
    for (std::size_t j = i + 1; j < columns.size(); ++j) after += columns[j].Width;
    // What remains after the widths already set, those still to come and a fixed 36. With a total
    // of 500 and widths 300 and 200, the first gets 500 - 200 - 36 = 264 and the second keeps 200.
    int room = totalWidth - used - after - 36;
    if (room <= 0) room = 1;
    if (column.FieldName == "EName1") room = totalWidth - used - 250;
    column.Width = std::min(std::max(room, least), own);
    used += column.Width;
  }
}

void DropDatasetField(std::vector<std::string>& fieldNames, bool keep, const std::string& fieldName) {
  if (keep) return;
  const std::string upper = Big5UpperCase(fieldName);
  std::erase_if(fieldNames, [&](const std::string& name) { return Big5UpperCase(name) == upper; });
}

}  // namespace vyr
