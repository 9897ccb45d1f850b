// Whether the user may change the open data file: the user's rights, a
// declaration already sent by EDI, a lock held by another user; and the
// window caption that shows the file and that state.
#pragma once

#include <string>

namespace vyr {

// Whether the user may change the open data file; asks once (kept in
// SentDataAnswer) before data already sent by EDI is changed. The result is
// kept in MayChangeData.
bool ConfirmEditOfSentData();

// Whether the user may change data, telling why not; kept in MayChangeData.
bool CheckModifyRight();

// Whether the slot's file is held read-only, asking nothing: the user may not
// change it (rights, data sent by EDI and not agreed to, another user's
// lock), the slot is set read-only, or the data file is read-only. Such a
// file is never written and never asked about saving.
bool SlotHeldReadOnly(int slot);

// The caption: the text, the current slot's file (or "no file open") and
// the mark of why it may not be changed, worded. True when the file may not
// be changed.
bool ShowFileStateInCaption(std::string& caption, const std::string& text);

}  // namespace vyr
