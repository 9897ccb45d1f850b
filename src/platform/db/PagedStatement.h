// The rows of an ordered statement read a page at a time, each page a run of
// its own with LIMIT and OFFSET, for an engine whose client keeps a whole
// result in memory once it runs (MariaDB's): a cursor that reads as it
// scrolls then holds one page of a long listing, not all of it. Pages start
// small, so that the first screen comes at once, and double up to a bound;
// a reading that goes on past it gets the rest in one run, since every run
// costs the server a sort of the whole listing. The statement's ORDER BY must
// name a unique order (end with the row's identity), or a row could move
// from one page to the next between two runs. Each page starts on the row
// the page before ended on: where rows another user added or deleted have
// moved the listing, the rest is read in one run from that row on, so that
// no row is passed over or shown twice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Engine.h"

namespace vyr {

class PagedStatement : public Statement {
 public:
  static constexpr std::int64_t kFirstPage = 128;
  static constexpr std::int64_t kLargestPage = 4096;

  // sql with positional parameters, bound to binds on every run.
  PagedStatement(Connection& connection, std::string sql, std::vector<DbValue> binds,
                 std::int64_t firstPage = kFirstPage, std::int64_t largestPage = kLargestPage);

  int ParamCount() const override { return static_cast<int>(binds_.size()); }
  void Bind(int index, const DbValue& value) override;
  bool Step() override;
  int ColumnCount() const override;
  std::string ColumnName(int column) const override;
  std::string ColumnType(int column) const override;
  DbValueView Column(int column) override;
  void ReadColumns(DbValueView* out, std::size_t count) override;
  void Reset() override;
  // The runs so far: one a page.
  int PagesRun() const { return pagesRun_; }

 private:
  // Runs the statement with tail (its LIMIT and OFFSET, or none).
  void Run(const std::string& tail);
  // Notes the row the run stands on, the last of its page.
  void KeepLastRow();
  bool OnLastRow();
  // Goes on to the next page's first row; false at the listing's end.
  bool NextPage();

  Connection& connection_;
  std::string sql_;
  std::vector<DbValue> binds_;
  std::int64_t firstPage_, largestPage_;
  std::unique_ptr<Statement> page_;
  std::int64_t pageSize_ = 0;
  // The rows of the pages before this one.
  std::int64_t offset_ = 0;
  std::int64_t rowsInPage_ = 0;
  std::vector<DbValue> lastRow_;
  // The rest of the listing is one run: the reading went past the largest
  // page, or another user's rows moved the listing.
  bool whole_ = false;
  bool ended_ = false;
  int pagesRun_ = 0;
};

}  // namespace vyr
