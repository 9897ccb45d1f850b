// The body and engine numbers of the vehicles declared under one item, as
// the vehicle-number window lists them: one vehicle per row.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct VehicleRow {
  std::string BodyNo, EngineNo;
};

// The rows of the two lists, position by position; the longer list decides
// the count, a missing entry is empty and a position empty in both gives no
// row.
std::vector<VehicleRow> VehicleRowsOf(const std::vector<std::string>& bodyNumbers,
                                      const std::vector<std::string>& engineNumbers);

// The two lists of the rows, numbers cut to their field widths (on character
// boundaries); rows empty in both are left out.
void TakeVehicleRows(const std::vector<VehicleRow>& rows, int bodyNoSize, int engineNoSize,
                     std::vector<std::string>& bodyNumbers, std::vector<std::string>& engineNumbers);

// The grid's place: empty for no rows, "New/" + count on a new row, else
// row + "/" + count (rows from 1).
std::string VehicleRecordLabel(int row, int count, bool newRow);

// The widths of the label and data columns of a field list whose grid is
// width pixels wide: what the grid has beyond fixed pixels goes a quarter to
// the label column and the rest to the data column, on top of their base
// widths.
struct FieldListWidths {
  int Label = 0, Data = 0;
};
FieldListWidths FieldListColumnWidths(int width, int fixed, int labelBase, int dataBase);

}  // namespace vyr
