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

std::size_t RowList::BlockOf(std::size_t i) {
  const std::size_t blocks = blocks_.size();
  if (lastBlock_ < blocks && i >= starts_[lastBlock_]) {
    if (i < starts_[lastBlock_] + blocks_[lastBlock_].Size()) return lastBlock_;
    if (lastBlock_ + 1 < blocks && i < starts_[lastBlock_ + 1] + blocks_[lastBlock_ + 1].Size())
      return ++lastBlock_;
  }
  lastBlock_ =
      static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), i) - starts_.begin()) - 1;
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
  return block.Rows[i - starts_[b]];
}

void RowList::StartBlock() {
  starts_.push_back(count_);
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
  ++count_;
}

void RowList::AppendRead(Statement& statement, std::size_t columns) {
  ++version_;
  const std::vector<DbValueView>& views = ColumnViews(statement, columns);
  const std::size_t size = RowData::EncodedSize(views.data(), views.size());
  AppendBlock().push_back(RowData::Place(Allocate(size), size, views.data(), views.size()));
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
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at - starts_[block]), std::move(row));
  ++count_;
  for (std::size_t b = block + 1; b < starts_.size(); ++b) ++starts_[b];
  if (rows.size() < 2 * kBlockRows) return;
  Block tail;
  tail.Rows.assign(std::make_move_iterator(rows.begin() + kBlockRows), std::make_move_iterator(rows.end()));
  rows.erase(rows.begin() + kBlockRows, rows.end());
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
  starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(block) + 1, starts_[block] + kBlockRows);
}

void RowList::EraseAt(std::size_t at) {
  ++version_;
  const std::size_t block = BlockOf(at);
  Unpack(blocks_[block]);
  std::vector<RowData>& rows = blocks_[block].Rows;
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at - starts_[block]));
  --count_;
  for (std::size_t b = block + 1; b < starts_.size(); ++b) --starts_[b];
  if (rows.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
    starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(block));
    lastBlock_ = 0;
  }
}

void RowList::Replace(std::size_t i, RowData row) {
  ++version_;
  At(i) = std::move(row);
}

void RowList::DropRows() {
  ++version_;
  blocks_.clear();
  starts_.clear();
  count_ = 0;
  lastBlock_ = 0;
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
