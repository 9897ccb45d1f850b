// Switching the editors between the open work files: the main data file and
// the secondary ones held in the other work-file slots ("開啟及關閉副檔").
#pragma once

namespace vyr {

// True when switching to the slot changes nothing: it is the current slot
// with the read-only mark it had before the choice, its work folder is the
// work data folder and its data file the open one.
bool IsOpenWorkFile(int slot, bool readOnlyMark);

// Makes the slot current: the work data folder and the open data file's
// folder, name (with ".DBD") and path follow it. False, changing nothing,
// for a slot out of range or one without a work folder or data file.
bool MakeSlotCurrent(int slot);

}  // namespace vyr
