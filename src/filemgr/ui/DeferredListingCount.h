// The exact count of the registry window's listing, taken once the grid has
// painted the listing's first rows: on a firm's server the count is a scan
// of every listed row, and the first screen does not wait for it. It runs
// queued on the event loop (the database connection serves this thread
// alone), or at once where something needs it first: Ctrl+End, the scroll
// bar taken by the mouse or sent to its end, the owner asking.
#pragma once

#include <QObject>

#include <functional>

namespace vyr {

class TMKGrid;

class DeferredListingCount : public QObject {
 public:
  // arrived sets what depends on the count (the grid's size, the count
  // shown); it is given -1 when the count failed.
  DeferredListingCount(TMKGrid& grid, std::function<void(int)> arrived);

  // A new listing's count (count runs the statement), taken after the grid
  // next paints; a count still due for the listing before is dropped.
  void Defer(std::function<int()> count);
  void Drop();
  bool Due() const { return static_cast<bool>(count_); }
  // Runs the count now when it is still due.
  void RunNow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TMKGrid& grid_;
  std::function<void(int)> arrived_;
  std::function<int()> count_;
  // Each listing's number: a queued count of a listing since replaced does nothing.
  unsigned listing_ = 0;
  bool queued_ = false;
};

}  // namespace vyr
