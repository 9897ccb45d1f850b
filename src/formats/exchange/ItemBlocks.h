// Cutting a body table into item blocks by its row marks (the trimmed F1):
// a number above 0 starts an item, rows with an empty mark continue it, and
// "B" (heading), "S" (subtotal) and "T" (total) rows stand apart. Each
// exchange form has its own rules for heading rows; in both, every row
// belongs to some block, so no row is lost on export.
#pragma once

#include <string>
#include <vector>

namespace vyr::exchange {

struct ItemBlock {
  int Start = 0;  // row index from 0
  int End = 0;    // inclusive
  bool operator==(const ItemBlock&) const = default;
};

// True for a mark that is a whole number above 0.
bool IsItemNumberMark(const std::string& mark);

// VYRText: a "B", "S" or "T" row is a block of its own, and so is a row
// with an empty mark until the first numbered item (again after each "B").
std::vector<ItemBlock> TextItemBlocks(const std::vector<std::string>& marks);

// VYRXML: "S" and "T" rows are blocks of their own; a "B" row starts a
// heading block that takes the following "B" and empty rows; an empty mark
// on the first row counts as "B".
std::vector<ItemBlock> XmlItemBlocks(const std::vector<std::string>& marks);

}  // namespace vyr::exchange
