// The secondary data files held in the work-file slots 1 to 10 beside the
// main file of slot 0 ("開啟及關閉副檔"): which slot may become current,
// closing a slot and making a slot's work database ready to be switched to.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

// The import/export code of a slot row's caption: 進口 I, 出口 E, 轉運 T
// (as worded), anything else empty.
std::string IETypeOfCaption(const std::string& caption);

// Whether a slot may be made current or copied from: slot 0 always; another
// only with a file of the loaded master form's import/export type.
enum class SlotChoice { Usable, NoFile, OtherIEType };
SlotChoice CheckSlotChoice(int slot);
// Why OK is refused, as the window shows it; empty when usable.
std::string SlotChoiceText(SlotChoice choice);

// Closes a secondary slot: a changed file that is not read-only is written
// back into its data file first; then its lock is given back, its work
// database emptied and the slot cleared. A failed write keeps the slot and
// its changes and gives false (the writer has shown why). The current slot
// is not closed: the user is told to go back to the main file first.
bool CloseSecondaryFile(int slot);

// Makes the slot's work database ready to become current: the data file must
// exist; a work database without Item and Entry is built anew and read from
// the data file (the slot then unchanged), one holding both is reused. The
// secondary files are remembered in the user settings and the program-wide
// read-only switch follows the data file's own attribute. False, with the
// message shown, when the file is missing or could not be read.
bool PrepareSlotWorkFile(int slot);

// The file manager in its slot-opening mode (the registry window of the
// database mode) fills a secondary slot; true when the user took a file.
// Not installed: nothing opens and false comes back.
struct SecondaryFileHooks {
  std::function<bool(int slot)> OpenIntoSlot;
};

template <>
HookSet<SecondaryFileHooks>& HooksOf<SecondaryFileHooks>();
const SecondaryFileHooks& InstalledSecondaryFileHooks();

}  // namespace vyr
