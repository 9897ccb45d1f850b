#include "platform/db/RowList.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vyr {

namespace {
// Rows a block takes before the next one starts; a block that grows to twice
// this by rows put into it is split in two.
constexpr std::size_t kBlockRows = 512;
// The shared storage grows by pieces of this size: the allocator is asked
// once for a few hundred rows, and a short result wastes little. A row
// larger than a quarter of it gets a piece of its own.
constexpr std::size_t kPieceBytes = 60 * 1024;

// The statement's first `columns` values, read in place.
const std::vector<DbValueView>& ColumnViews(Statement& statement, std::size_t columns) {
  thread_local std::vector<DbValueView> views;
  views.resize(columns);
  statement.ReadColumns(views.data(), columns);
  return views;
}

}  // namespace

RowData ReadRow(Statement& statement, std::size_t columns) {
  const std::vector<DbValueView>& views = ColumnViews(statement, columns);
  return RowData(views.data(), views.size());
}

RowData ReadRowInto(Statement& statement, std::size_t columns, std::string& scratch) {
  const std::vector<DbValueView>& views = ColumnViews(statement, columns);
  scratch.resize(RowData::EncodedSize(views.data(), views.size()));
  return RowData::Place(scratch.data(), scratch.size(), views.data(), views.size());
}

char* RowList::Allocate(std::size_t bytes) {
  if (bytes > kPieceBytes / 4) {
    pieces_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
    return pieces_.back().get();
  }
  if (bytes > left_) {
    pieces_.push_back(std::make_unique_for_overwrite<char[]>(kPieceBytes));
    free_ = pieces_.back().get();
    left_ = kPieceBytes;
  }
  char* at = free_;
  free_ += bytes;
  left_ -= bytes;
  return at;
}

RowData RowList::PlaceIdentity(std::int64_t id) {
  const DbValueView value{DbType::Integer, id, 0, {}};
  const std::size_t size = RowData::EncodedSize(&value, 1);
  return RowData::Place(Allocate(size), size, &value, 1);
}

std::size_t RowList::StartOf(std::size_t b) const {
  std::size_t sum = 0;
  for (std::size_t k = b; k > 0; k &= k - 1) sum += sizeTree_[k - 1];
  return sum;
}

void RowList::ChangeBlockSize(std::size_t b, bool grew) {
  for (std::size_t k = b + 1; k <= sizeTree_.size(); k += k & (~k + 1)) {
    if (grew)
      ++sizeTree_[k - 1];
    else
      --sizeTree_[k - 1];
  }
}

void RowList::AddBlockToTree() {
  // Entry n sums the blocks n - lowbit(n) + 1 … n (from 1); the new block n
  // is empty, so it holds those before it.
  const std::size_t n = sizeTree_.size() + 1;
  sizeTree_.push_back(StartOf(n - 1) - StartOf(n - (n & (~n + 1))));
}

void RowList::RebuildTree() {
  sizeTree_.assign(blocks_.size(), 0);
  for (std::size_t k = 1; k <= sizeTree_.size(); ++k) {
    sizeTree_[k - 1] += blocks_[k - 1].Size();
    const std::size_t parent = k + (k & (~k + 1));
    if (parent <= sizeTree_.size()) sizeTree_[parent - 1] += sizeTree_[k - 1];
  }
}

std::size_t RowList::BlockOf(std::size_t i) {
  const std::size_t blocks = blocks_.size();
  if (lastBlock_ < blocks && i >= lastStart_) {
    const std::size_t next = lastStart_ + blocks_[lastBlock_].Size();
    if (i < next) return lastBlock_;
    if (lastBlock_ + 1 < blocks && i < next + blocks_[lastBlock_ + 1].Size()) {
      lastStart_ = next;
      return ++lastBlock_;
    }
  }
  // The last block whose start is at most i: down the tree from its
  // largest step.
  std::size_t block = 0, start = 0;
  std::size_t step = 1;
  while (step * 2 <= blocks) step *= 2;
  for (; step > 0; step /= 2)
    if (block + step <= blocks && start + sizeTree_[block + step - 1] <= i) {
      block += step;
      start += sizeTree_[block - 1];
    }
  lastBlock_ = block;
  lastStart_ = start;
  return lastBlock_;
}

void RowList::Unpack(Block& block) {
  if (block.Ids.empty()) return;
  block.Rows.reserve(std::max(block.Ids.size(), kBlockRows));
  for (std::int64_t id : block.Ids) block.Rows.push_back(PlaceIdentity(id));
  block.Ids.clear();
  block.Ids.shrink_to_fit();
}

RowData& RowList::Find(std::size_t i) {
  const std::size_t b = BlockOf(i);
  Block& block = blocks_[b];
  Unpack(block);
  return block.Rows[i - lastStart_];
}

void RowList::StartBlock() {
  AddBlockToTree();
  blocks_.emplace_back();
}

std::vector<RowData>& RowList::AppendBlock() {
  if (blocks_.empty() || !blocks_.back().Ids.empty() || blocks_.back().Rows.size() >= kBlockRows) {
    StartBlock();
    blocks_.back().Rows.reserve(kBlockRows);
  }
  return blocks_.back().Rows;
}

void RowList::Append(RowData row) {
  ++version_;
  AppendBlock().push_back(std::move(row));
  ChangeBlockSize(blocks_.size() - 1, true);
  ++count_;
}

void RowList::AppendRead(Statement& statement, std::size_t columns) {
  ++version_;
  const std::vector<DbValueView>& views = ColumnViews(statement, columns);
  const std::size_t size = RowData::EncodedSize(views.data(), views.size());
  AppendBlock().push_back(RowData::Place(Allocate(size), size, views.data(), views.size()));
  ChangeBlockSize(blocks_.size() - 1, true);
  ++count_;
}

void RowList::AppendIdentity(std::int64_t id) {
  ++version_;
  // A block that holds rows already takes the row itself.
  if (!blocks_.empty() && blocks_.back().Ids.empty() && !blocks_.back().Rows.empty() &&
      blocks_.back().Rows.size() < kBlockRows) {
    Append(PlaceIdentity(id));
    return;
  }
  if (blocks_.empty() || blocks_.back().Size() >= kBlockRows) {
    StartBlock();
    blocks_.back().Ids.reserve(kBlockRows);
  }
  blocks_.back().Ids.push_back(id);
  ChangeBlockSize(blocks_.size() - 1, true);
  ++count_;
}

void RowList::InsertAt(std::size_t at, RowData row) {
  if (at >= count_) {
    Append(std::move(row));
    return;
  }
  ++version_;
  const std::size_t block = BlockOf(at);
  Unpack(blocks_[block]);
  std::vector<RowData>& rows = blocks_[block].Rows;
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at - lastStart_), std::move(row));
  ++count_;
  ChangeBlockSize(block, true);
  if (rows.size() < 2 * kBlockRows) return;
  Block tail;
  tail.Rows.assign(std::make_move_iterator(rows.begin() + kBlockRows), std::make_move_iterator(rows.end()));
  rows.erase(rows.begin() + kBlockRows, rows.end());
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
  // Once every kBlockRows rows put into a block; the block looked up keeps its start.
  RebuildTree();
}

void RowList::EraseAt(std::size_t at) {
  ++version_;
  const std::size_t block = BlockOf(at);
  Unpack(blocks_[block]);
  std::vector<RowData>& rows = blocks_[block].Rows;
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at - lastStart_));
  --count_;
  ChangeBlockSize(block, false);
  if (rows.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
    RebuildTree();
    lastBlock_ = 0;
    lastStart_ = 0;
  }
}

void RowList::Replace(std::size_t i, RowData row) {
  ++version_;
  At(i) = std::move(row);
}

void RowList::DropRows() {
  ++version_;
  blocks_.clear();
  sizeTree_.clear();
  count_ = 0;
  lastBlock_ = 0;
  lastStart_ = 0;
}

void RowList::Clear() {
  DropRows();
  pieces_.clear();
  free_ = nullptr;
  left_ = 0;
}

std::vector<RowData> RowList::TakeAll() {
  std::vector<RowData> all;
  all.reserve(count_);
  for (Block& block : blocks_) {
    for (std::int64_t id : block.Ids) all.push_back(PlaceIdentity(id));
    for (RowData& row : block.Rows) all.push_back(std::move(row));
  }
  DropRows();
  return all;
}

void RowList::Assign(std::vector<RowData> rows) {
  DropRows();
  for (RowData& row : rows) Append(std::move(row));
}

}  // namespace vyr
