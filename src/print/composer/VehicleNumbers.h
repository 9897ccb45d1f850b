// The cars of a vehicle declaration: each item's goods-name lines split into
// one goods text per car, by the body numbers its rows carry.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// One item as read from the print data: its goods-name and body-number
// lines (each with the record number of its row), and the engine numbers.
struct ItemVehicleLines {
  struct Tagged {
    int Row = 0;
    std::string Text;
  };
  std::string ItemNo;
  std::vector<Tagged> Goods, Numbers;
  std::vector<std::string> Engines;
};

// One car found in an item.
struct SplitVehicle {
  std::string BodyNo, EngineNo;
  std::vector<std::string> GoodsLines;
};

// Splits the item into its cars, appending them; the numbers no goods line
// holds and the goods lines without a number go to mismatches, one line each.
// engineColumn: the print data has engine numbers.
void SplitItemVehicles(const ItemVehicleLines& item, bool engineColumn, std::vector<SplitVehicle>& cars,
                       std::vector<std::string>& mismatches);

// Whether the car picker may close with OK: at least one car chosen; else
// the user is told to choose one.
bool ConfirmVehicleSelection(const std::vector<bool>& selected);

}  // namespace vyr
