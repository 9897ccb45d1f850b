// The advanced data copy: line-item rows of a source copied into the same
// body of the open data file. The source is another data file read into the
// source work folder, or a copy of the open file's own bodies there; the
// source rows a copy has taken are marked (FA) in that copy only.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// The body tables by kind: 0 Item, 1 Packing, 2 eTrade, 3 Body.
std::string AdvanceCopyTable(int kind);
// The item-number column of the kind's rows.
std::string AdvanceCopyKeyField(int kind);

// Fills the source work folder: the data file read into fresh work tables,
// or without one the open file's four bodies copied. False when the file
// cannot be read.
bool PrepareAdvanceCopySource(const std::string& sourceFile);

struct AdvanceCopyOptions {
  bool ToCurrent = false;  // rows go before the target's current row, else to its end
  bool SkipBlank = false;  // rows holding nothing are neither marked nor copied
};

// The copies between an open target and source table of one kind. Total
// and subtotal rows are marked as taken but never copied; the marks are not
// copied into the target.
class AdvanceDataCopier {
 public:
  AdvanceDataCopier(DataSet& target, DataSet& source, int kind);

  // Source rows first to last (from 1), before target row position or at
  // the end; the number of rows copied.
  int CopyRowRange(int first, int last, int position, const AdvanceCopyOptions& options);
  // Each chosen source row with the rest of its item, each row once, in
  // table order. The target row to show afterwards (the first copied row).
  int CopySelected(std::vector<int> rows, const AdvanceCopyOptions& options);
  int CopyAll(const AdvanceCopyOptions& options);
  // Every item numbered from to to, whole and in source order; rows of an
  // item are marked even when skipBlank leaves them out.
  int CopyItemsByNumber(int from, int to, bool skipBlank, const AdvanceCopyOptions& options);

  // Whether the current source row holds nothing besides its item number.
  bool IsBlankRow() const;

 private:
  void MarkTaken();
  void CopyCurrentRow(const AdvanceCopyOptions& options);
  std::string KeyOfSourceRow(int row);

  DataSet& target_;
  DataSet& source_;
  std::string key_;
};

// The header and footer values of the source data file written into the
// open data file's entries, which are kept first for a cancel; then
// "表頭尾資料拷貝完成 !".
void CopyAdvanceHeaderEntries();

// Keeps a copy of the kind's target table before the first copy into it, so
// that a cancel can put it back.
void KeepAdvanceCopyUndo(int kind);
// Puts back every body table and the header kept since the window opened.
void RestoreAdvanceCopyUndo();

}  // namespace vyr
