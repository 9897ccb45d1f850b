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
    wasEditing_ = Editing();
    if (wasEditing_) {
      // The row being edited is stored as every post stores it, its handlers
      // included: they mark the work file changed, so that a row typed in
      // and then left by Esc is saved and asked about like any other, and
      // they take an untouched new row out again (not to be edited after).
      const bool untouchedNewRow = set_.State() == DataSetState::Insert && !set_.Modified();
      set_.Post();
      if (untouchedNewRow) wasEditing_ = false;
    }
    events_ = set_.DetachEvents();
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
