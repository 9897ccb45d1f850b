// The rows a cursor holds, in its order, kept in blocks of a few hundred: a
// row put between two others moves only the rows of its block, and a list of
// 400,000 rows grows without copying every row it holds. The rows read into
// the list lie in storage the list shares among them, a few pages at a time,
// rather than in an allocation each. The rows a stream passed, kept as a row
// number alone, are packed eight bytes each until a row of their block is
// wanted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DbValue.h"
#include "platform/db/Engine.h"

namespace vyr {

// The first `columns` columns of the row the statement stands on, packed in
// one allocation.
RowData ReadRow(Statement& statement, std::size_t columns);
// The same, written into scratch (which must outlive the row and not change
// while it is read): for a row read once and dropped.
RowData ReadRowInto(Statement& statement, std::size_t columns, std::string& scratch);

class RowList {
 public:
  RowList() = default;
  RowList(const RowList&) = delete;
  RowList& operator=(const RowList&) = delete;

  std::size_t Size() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // i must be below Size().
  const RowData& operator[](std::size_t i) const { return const_cast<RowList*>(this)->At(i); }
  // Puts row in place of row i.
  void Replace(std::size_t i, RowData row);
  // Changes whenever a row is put, replaced, moved or dropped: a reader that
  // noted it can keep what it read of row i while it stays the same.
  std::uint64_t Version() const { return version_; }

  void Append(RowData row);
  // Appends the first `columns` columns of the row the statement stands on,
  // read into the list's shared storage.
  void AppendRead(Statement& statement, std::size_t columns);
  // Appends the row whose only column is the integer identity id: the row
  // a stream keeps for a row it passed in a table whose identity is one
  // integer.
  void AppendIdentity(std::int64_t id);
  // at may be Size() (the end).
  void InsertAt(std::size_t at, RowData row);
  void EraseAt(std::size_t at);
  // Drops every row and the storage they shared.
  void Clear();
  // Every row in order, moved out; the list is left empty. Rows that lie in
  // the list's shared storage keep reading it there: it stays with the list
  // (also through Assign) until Clear or the list's end.
  std::vector<RowData> TakeAll();
  void Assign(std::vector<RowData> rows);

 private:
  // Rows, or (Ids not empty) identities that stand for their rows.
  struct Block {
    std::vector<RowData> Rows;
    std::vector<std::int64_t> Ids;
    std::size_t Size() const { return Ids.empty() ? Rows.size() : Ids.size(); }
  };

  // A walk stays in the block of the last lookup: that one is tried first,
  // in line.
  RowData& At(std::size_t i) {
    if (lastBlock_ < blocks_.size()) {
      std::vector<RowData>& rows = blocks_[lastBlock_].Rows;
      const std::size_t offset = i - lastStart_;
      if (i >= lastStart_ && offset < rows.size()) return rows[offset];
    }
    return Find(i);
  }
  RowData& Find(std::size_t i);
  // The block that holds row i (i below Size()).
  std::size_t BlockOf(std::size_t i);
  void StartBlock();
  // The block rows are appended to, started anew when the last one is full
  // or packed.
  std::vector<RowData>& AppendBlock();
  // Turns a packed block into rows, where a row is wanted by reference.
  void Unpack(Block& block);
  void DropRows();
  // bytes of the shared storage; never moves while the list holds rows.
  char* Allocate(std::size_t bytes);
  RowData PlaceIdentity(std::int64_t id);

  // The position of the first row of block b: the sizes of the blocks
  // before it, summed in the tree.
  std::size_t StartOf(std::size_t b) const;
  // The block's size grew or shrank by one row.
  void ChangeBlockSize(std::size_t b, bool grew);
  // The tree for a block just added at the end (empty), or made anew.
  void AddBlockToTree();
  void RebuildTree();

  std::vector<Block> blocks_;
  // A Fenwick tree over the blocks' sizes: a row put between two others
  // changes a few of its sums, not the start of every block after it, so a
  // long run of such rows stays linear in the rows.
  std::vector<std::size_t> sizeTree_;
  std::size_t count_ = 0;
  std::uint64_t version_ = 0;
  // The block the last lookup found: a walk stays in it or goes to the next.
  std::size_t lastBlock_ = 0;
  std::size_t lastStart_ = 0;  // the position of its first row
  // The shared storage: pieces filled front to back, never moved.
  std::vector<std::unique_ptr<char[]>> pieces_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace vyr
