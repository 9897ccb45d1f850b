// A walk over the rows of a body table that the grid and the table's event
// handlers must not see.
#pragma once

#include <utility>

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace vyr {

// Detaches the table's events and disables its controls for a walk over the
// rows; the position, the edit state and the events come back after.
class RowWalk {
 public:
  explicit RowWalk(DataSet& set) : set_(set) {
    set_.DisableControls();
    events_ = set_.DetachEvents();
    wasEditing_ = Editing();
    if (wasEditing_) set_.Post();
    recNo_ = set_.RecNo();
    if (recNo_ > 0) noted_ = set_.GetBookmark();
  }
  ~RowWalk() {
    try {
      if (Editing()) set_.Post();
      if (recNo_ > 0 && set_.BookmarkValid(noted_))
        set_.GotoBookmark(noted_);
      else if (recNo_ > 0)
        set_.SetRecNo(recNo_);
      if (wasEditing_) set_.Edit();
    } catch (const DbError&) {
      // The row is gone; the next move of the caller finds a place.
    }
    set_.RestoreEvents(std::move(events_));
    set_.EnableControls();
  }
  RowWalk(const RowWalk&) = delete;
  RowWalk& operator=(const RowWalk&) = delete;
  int StartRecNo() const { return recNo_; }

 private:
  bool Editing() const { return set_.State() == DataSetState::Edit || set_.State() == DataSetState::Insert; }

  DataSet& set_;
  DataSetEvents events_;
  Bookmark noted_;
  bool wasEditing_ = false;
  int recNo_ = 0;
};

}  // namespace vyr
