// Whether the user may change the open data file: the user's rights, a
// declaration already sent by EDI, a lock held by another user; and the
// window caption that shows the file and that state.
#pragma once

#include <string>

namespace vyr {

// What keeps a slot's data file from being changed beside the user's rights
// and the slot's own read-only setting, as it was when the slot was last
// current (or its file was read): the program-wide values of the open data
// file that the editors read while the slot is current.
struct SlotFileHold {
  bool Known = false;  // false: nothing noted yet (a file never current)
  bool DataFileReadOnly = false;
  bool LockedByEDI = false;
  bool LockedByUser = false;
  std::string DataLoginUser;
  int SentDataAnswer = -1;  // the answer about changing data sent by EDI
  std::string AnsweredFor;  // the data file that answer was given for
};

// Whether the user may change the open data file; asks once (kept in
// SentDataAnswer) before data already sent by EDI is changed. The result is
// kept in MayChangeData.
bool ConfirmEditOfSentData();

// Whether the user may change data, telling why not; kept in MayChangeData.
bool CheckModifyRight();

// Whether the slot's file is held read-only, asking nothing: the user may not
// change it (rights, data sent by EDI and not agreed to, another user's
// lock), the slot is set read-only, or the data file is read-only. Such a
// file is never written and never asked about saving. A slot not current is
// judged by what it noted when it was last current.
bool SlotHeldReadOnly(int slot);

// The slot whose work folder is `folder` and whose data file is `target`
// (a declaration open in the program); -1 when there is none.
int SlotOfFile(const std::string& folder, const std::string& target);
// That slot when it is held read-only; -1 otherwise.
int HeldSlotOfFile(const std::string& folder, const std::string& target);

// What the open data file's values say of it now (the current slot's).
SlotFileHold CurrentFileHold();

// Makes `slot` current: the slot left notes what holds its file, the slot
// taken puts back what it noted (when it noted anything).
void SetCurrentSlot(int slot);

// What the slot noted of its file; a slot given a new file forgets it.
SlotFileHold& SlotHoldOf(int slot);
// Forgets what every slot noted (a fresh program state).
void ForgetSlotHolds();

// The caption: the text, the current slot's file (or "no file open") and
// the mark of why it may not be changed, worded. True when the file may not
// be changed.
bool ShowFileStateInCaption(std::string& caption, const std::string& text);

}  // namespace vyr
