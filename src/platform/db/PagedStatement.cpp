#include "platform/db/PagedStatement.h"

#include <algorithm>
#include <limits>

namespace vyr {

PagedStatement::PagedStatement(Connection& connection, std::string sql, std::vector<DbValue> binds,
                               std::int64_t firstPage, std::int64_t largestPage)
    : connection_(connection),
      sql_(std::move(sql)),
      binds_(std::move(binds)),
      firstPage_(std::max<std::int64_t>(firstPage, 1)),
      largestPage_(std::max(largestPage, firstPage_)) {}

void PagedStatement::Bind(int index, const DbValue& value) {
  if (index >= static_cast<int>(binds_.size())) binds_.resize(static_cast<std::size_t>(index) + 1);
  binds_[static_cast<std::size_t>(index)] = value;
}

void PagedStatement::Run(const std::string& tail) {
  // The run before goes first: its result is what the client holds.
  page_.reset();
  page_ = connection_.Prepare(sql_ + tail);
  for (std::size_t i = 0; i < binds_.size(); ++i) page_->Bind(static_cast<int>(i), binds_[i]);
  rowsInPage_ = 0;
  ++pagesRun_;
}

void PagedStatement::KeepLastRow() {
  const int columns = page_->ColumnCount();
  lastRow_.resize(static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) lastRow_[static_cast<std::size_t>(c)] = page_->Column(c).ToValue();
}

bool PagedStatement::OnLastRow() {
  if (page_->ColumnCount() != static_cast<int>(lastRow_.size())) return false;
  for (std::size_t c = 0; c < lastRow_.size(); ++c) {
    const DbValueView have = page_->Column(static_cast<int>(c)), had = ViewOf(lastRow_[c]);
    if (have.IsNull() != had.IsNull() || CompareDbValues(have, had) != 0) return false;
  }
  return true;
}

bool PagedStatement::NextPage() {
  offset_ += pageSize_;
  pageSize_ *= 2;
  // Each run sorts the whole listing on the server again: a reading that
  // goes on past the largest page (a walk, Ctrl+End, a write that reads the
  // cursor to its end) takes the rest in one run, as a listing read at once.
  whole_ = pageSize_ > largestPage_;
  const std::int64_t rows = whole_ ? std::numeric_limits<std::int64_t>::max() : pageSize_ + 1;
  // The page starts one row early: that row is the one the page before
  // ended on unless another user's rows moved the listing in between.
  Run(" LIMIT " + std::to_string(rows) + " OFFSET " + std::to_string(offset_ - 1));
  if (page_->Step() && OnLastRow()) return page_->Step();
  // The listing moved: the rest is read at once, from after the row the
  // reading stood on, or (that row gone) from the same place.
  whole_ = true;
  Run("");
  while (page_->Step())
    if (OnLastRow()) return page_->Step();
  Run("");
  for (std::int64_t skipped = 0; skipped < offset_; ++skipped)
    if (!page_->Step()) return false;
  return page_->Step();
}

bool PagedStatement::Step() {
  if (ended_) return false;
  bool found = false;
  if (!page_) {
    pageSize_ = firstPage_;
    offset_ = 0;
    Run(" LIMIT " + std::to_string(pageSize_));
    found = page_->Step();
  } else if (whole_) {
    found = page_->Step();
  } else if (rowsInPage_ < pageSize_) {
    found = page_->Step();
    // A page that came back short was the last one.
    if (!found && rowsInPage_ < pageSize_) {
      ended_ = true;
      return false;
    }
  }
  if (!found && !whole_ && rowsInPage_ == pageSize_) found = NextPage();
  if (!found) {
    ended_ = true;
    return false;
  }
  ++rowsInPage_;
  if (!whole_ && rowsInPage_ == pageSize_) KeepLastRow();
  return true;
}

int PagedStatement::ColumnCount() const { return page_ ? page_->ColumnCount() : 0; }
std::string PagedStatement::ColumnName(int column) const { return page_ ? page_->ColumnName(column) : ""; }
std::string PagedStatement::ColumnType(int column) const { return page_ ? page_->ColumnType(column) : ""; }
DbValueView PagedStatement::Column(int column) { return page_ ? page_->Column(column) : DbValueView{}; }
void PagedStatement::ReadColumns(DbValueView* out, std::size_t count) {
  if (page_) page_->ReadColumns(out, count);
}

void PagedStatement::Reset() {
  page_.reset();
  ended_ = whole_ = false;
}

}  // namespace vyr
