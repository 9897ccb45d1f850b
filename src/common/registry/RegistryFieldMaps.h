// The two-way map between the columns of the file registry (FileMgr) and the
// header fields they mirror. Optional columns count only when the registry
// has them (Global.FileMgrHas); Note1 ... Note5 mirror the fields the
// settings name (Global.FileMgrNoteField).
#pragma once

#include <string>

namespace vyr {

// The header field behind a registry column; -1 for none.
int FileMgrFieldToEntryNo(const std::string& columnName);

struct FileMgrFieldOfEntry {
  std::string NoteColumn;  // Note1 ... Note5 fed by the field besides Column; empty when none
  std::string Column;      // empty when the field feeds no column
};
// The registry column (and note column) that a header field feeds, for a data
// file of the import/export type ieType.
FileMgrFieldOfEntry EntryNoToFileMgrField(int entryNo, const std::string& ieType);

}  // namespace vyr
