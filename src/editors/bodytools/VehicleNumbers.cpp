/*
 * Turns two parallel number lists into one row per vehicle and back, and does the label and width
 * arithmetic for the grids. Rows blank in both columns drop out in either direction, so later
 * vehicles move up. The functions share no state.
 */
#include "editors/bodytools/VehicleNumbers.h"

#include <algorithm>

#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

std::vector<VehicleRow> VehicleRowsOf(const std::vector<std::string>& bodyNumbers,
                                      const std::vector<std::string>& engineNumbers) {
  std::vector<VehicleRow> rows;
  const std::size_t count = std::max(bodyNumbers.size(), engineNumbers.size());
  for (std::size_t i = 0; i < count; ++i) {
    VehicleRow row;
    if (i < bodyNumbers.size()) row.BodyNo = bodyNumbers[i];
    if (i < engineNumbers.size()) row.EngineNo = engineNumbers[i];
    if (Trim(row.BodyNo).empty() && Trim(row.EngineNo).empty()) continue;
    rows.push_back(row);
  }
  return rows;
}

void TakeVehicleRows(const std::vector<VehicleRow>& rows, int bodyNoSize, int engineNoSize,
                     std::vector<std::string>& bodyNumbers, std::vector<std::string>& engineNumbers) {
  bodyNumbers.clear();
  engineNumbers.clear();
  for (const VehicleRow& row : rows) {
    // Only trailing blanks are cut from what is stored; leading blanks stay and count towards the
    // field width.
    const std::string body = TrimRight(row.BodyNo), engine = TrimRight(row.EngineNo);
    if (Trim(body).empty() && Trim(engine).empty()) continue;
    // A size below 1 counts as 1, since a negative one would become a huge unsigned length.
    bodyNumbers.emplace_back(Big5SafeHead(body, static_cast<std::size_t>(std::max(bodyNoSize, 1))));
    engineNumbers.emplace_back(Big5SafeHead(engine, static_cast<std::size_t>(std::max(engineNoSize, 1))));
  }
}

std::string VehicleRecordLabel(int row, int count, bool newRow) {
  if (count <= 0 && !newRow) return {};
  if (newRow) return "New/" + std::to_string(count);
  return std::to_string(row) + "/" + std::to_string(count);
}

FieldListWidths FieldListColumnWidths(int width, int fixed, int labelBase, int dataBase) {
  const int spare = width > fixed ? width - fixed : 0;
  // Width 503 with 300 fixed leaves 203 spare: 50 for the label and, with the rounding rest, 153
  // for the data.
  const int label = spare / 4;
  return {labelBase + label, dataBase + spare - label};
}

}  // namespace vyr
