#include "formats/exchange/ItemBlocks.h"

#include <algorithm>

namespace vyr::exchange {

namespace {

class BlockList {
 public:
  // The pending block goes out, when it has a start row.
  void Flush() {
    if (start_ >= 0) blocks_.push_back({start_, end_});
    start_ = -1;
  }
  void Single(int row) {
    Flush();
    blocks_.push_back({row, row});
  }
  void Begin(int row) {
    Flush();
    start_ = end_ = row;
  }
  // A row without a block of its own joins the pending block; with nothing
  // pending (after a subtotal row, say) it starts one rather than being
  // left out of the file.
  void Extend(int row) {
    if (start_ < 0) start_ = row;
    end_ = row;
  }
  std::vector<ItemBlock> Take() {
    Flush();
    return std::move(blocks_);
  }

 private:
  std::vector<ItemBlock> blocks_;
  int start_ = -1, end_ = -1;
};

}  // namespace

bool IsItemNumberMark(const std::string& mark) {
  if (mark.empty() || mark.size() > 9) return false;
  if (!std::all_of(mark.begin(), mark.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  return std::stol(mark) > 0;
}

std::vector<ItemBlock> TextItemBlocks(const std::vector<std::string>& marks) {
  BlockList blocks;
  bool numberedSeen = false;
  for (int row = 0; row < static_cast<int>(marks.size()); ++row) {
    const std::string& mark = marks[static_cast<std::size_t>(row)];
    if (mark == "B" || mark == "S" || mark == "T" || (mark.empty() && !numberedSeen)) {
      blocks.Single(row);
      if (mark == "B") numberedSeen = false;
    } else if (IsItemNumberMark(mark)) {
      blocks.Begin(row);
      numberedSeen = true;
    } else {
      blocks.Extend(row);
    }
  }
  return blocks.Take();
}

std::vector<ItemBlock> XmlItemBlocks(const std::vector<std::string>& marks) {
  BlockList blocks;
  bool inHeading = false;
  for (int row = 0; row < static_cast<int>(marks.size()); ++row) {
    std::string mark = marks[static_cast<std::size_t>(row)];
    if (row == 0 && mark.empty()) mark = "B";
    if (mark == "S" || mark == "T") {
      blocks.Single(row);
      inHeading = false;
    } else if (IsItemNumberMark(mark)) {
      blocks.Begin(row);
      inHeading = false;
    } else if (mark == "B") {
      if (inHeading)
        blocks.Extend(row);
      else
        blocks.Begin(row);
      inHeading = true;
    } else if (mark.empty()) {
      blocks.Extend(row);
    } else {
      // Another mark ends a heading block; under an item it stays in the item.
      if (inHeading)
        blocks.Begin(row);
      else
        blocks.Extend(row);
      inHeading = false;
    }
  }
  return blocks.Take();
}

}  // namespace vyr::exchange
