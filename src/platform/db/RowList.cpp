#include "platform/db/RowList.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vyr {

namespace {
// Rows a block takes before the next one starts; a block that grows to twice
// this by rows put into it is split in two.
constexpr std::size_t kBlockRows = 512;
}  // namespace

RowData ReadRow(Statement& statement, std::size_t columns) {
  thread_local std::vector<DbValueView> views;
  views.clear();
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < columns; ++i) {
    views.push_back(statement.Column(static_cast<int>(i)));
    bytes += PayloadSize(views.back());
  }
  RowData::Builder builder(columns);
  builder.Reserve(bytes);
  for (const DbValueView& view : views) builder.Add(view);
  return builder.Finish();
}

std::size_t RowList::BlockOf(std::size_t i) {
  const std::size_t blocks = blocks_.size();
  if (lastBlock_ < blocks && i >= starts_[lastBlock_]) {
    if (i < starts_[lastBlock_] + blocks_[lastBlock_].size()) return lastBlock_;
    if (lastBlock_ + 1 < blocks && i < starts_[lastBlock_ + 1] + blocks_[lastBlock_ + 1].size())
      return ++lastBlock_;
  }
  lastBlock_ =
      static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), i) - starts_.begin()) - 1;
  return lastBlock_;
}

RowData& RowList::At(std::size_t i) {
  const std::size_t block = BlockOf(i);
  return blocks_[block][i - starts_[block]];
}

void RowList::StartBlock() {
  starts_.push_back(count_);
  blocks_.emplace_back();
  blocks_.back().reserve(kBlockRows);
}

void RowList::Append(RowData row) {
  if (blocks_.empty() || blocks_.back().size() >= kBlockRows) StartBlock();
  blocks_.back().push_back(std::move(row));
  ++count_;
}

void RowList::InsertAt(std::size_t at, RowData row) {
  if (at >= count_) {
    Append(std::move(row));
    return;
  }
  const std::size_t block = BlockOf(at);
  std::vector<RowData>& rows = blocks_[block];
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at - starts_[block]), std::move(row));
  ++count_;
  for (std::size_t b = block + 1; b < starts_.size(); ++b) ++starts_[b];
  if (rows.size() < 2 * kBlockRows) return;
  std::vector<RowData> tail(std::make_move_iterator(rows.begin() + kBlockRows),
                            std::make_move_iterator(rows.end()));
  rows.erase(rows.begin() + kBlockRows, rows.end());
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(block) + 1, starts_[block] + kBlockRows);
}

void RowList::EraseAt(std::size_t at) {
  const std::size_t block = BlockOf(at);
  std::vector<RowData>& rows = blocks_[block];
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at - starts_[block]));
  --count_;
  for (std::size_t b = block + 1; b < starts_.size(); ++b) --starts_[b];
  if (rows.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(block));
    lastBlock_ = 0;
  }
}

void RowList::Clear() {
  blocks_.clear();
  starts_.clear();
  count_ = 0;
  lastBlock_ = 0;
}

std::vector<RowData> RowList::TakeAll() {
  std::vector<RowData> all;
  all.reserve(count_);
  for (std::vector<RowData>& rows : blocks_)
    for (RowData& row : rows) all.push_back(std::move(row));
  Clear();
  return all;
}

void RowList::Assign(std::vector<RowData> rows) {
  Clear();
  for (RowData& row : rows) Append(std::move(row));
}

}  // namespace vyr
