// The line-item editor's automatic save when it moves to another form: the
// user is asked, the work file is tidied, summed, stamped and written back
// into its data file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vyr {

// The editor's own steps around the save; an empty step is skipped.
struct AutoSaveSteps {
  std::function<void()> PostRow;
  std::function<void()> RememberPosition;
  // The total block of the body shown tidied (the saves of one file), or
  // of every changed work file (the close and the automatic save).
  std::function<void()> TidyBodies;
  std::function<void()> TidyAllBodies;
  // The sum may run (switch FI43 and its question agree).
  std::function<bool()> ConfirmSum;
  std::function<void()> RunSum;
  // The hourglass on (true) while the save command writes the file, off
  // (false) after.
  std::function<void(bool)> ShowBusy;
};

enum class AutoSaveResult { Off, Declined, Saved, Failed };

// With switch FI50 the first item's description of the work folder goes
// into the file registry row of the open data file (FI50's parameter says
// which description).
void RecordItemDescriptionByFI50(const std::string& workFolder);

// When the work data folder's field definitions (CB22D) cannot be opened,
// as after a file manager that left it damaged, the folder is emptied and
// read again from the open data file; a data file that cannot be read is
// no longer open. True when the folder was rebuilt.
bool RebuildBrokenWorkFolder();

// Runs the header formulas of mode "V", stamps the last edit and writes the
// slot's work folder into its data file. Rows the write would drop (nothing
// but an item number at a table's end) are named first: No writes nothing.
// On failure the reason is shown; after either, false comes back and the
// caller keeps the slot changed and its work folder. A save the user gave
// up for the file read anew (another workstation saved it meanwhile)
// leaves the slot unchanged and says nothing more. showBusy, when given,
// is on while the file is written. originTag names the editor's command
// in the writer's messages and logs.
bool WriteChangedSlot(int slot, const std::string& originTag, const std::function<void(bool)>& showBusy = {});

// Saves the work file of slot 0 when enabled (setting DBDAdvanceAutoSave)
// and the user answers Yes; a file held read-only is neither asked about
// nor written. Only a file actually written clears the slot's
// changed flag and sets WorkFileSaved: a failed save is reported and the
// edits stay in the work folder, so the caller stays on its form.
AutoSaveResult AdvanceAutoSave(bool enabled, int slot, bool sumAllowed, const AutoSaveSteps& steps);

// The editor's save command: nothing for a read-only file or an unchanged
// slot; otherwise the user is asked (Yes saves, No abandons, Cancel stays).
// Saved sets the saved flag and clears the changed one, and from a control
// says so; Failed leaves both flags and the work folder as they were.
AutoSaveResult SaveClick(int slot, bool readOnly, bool sumNeeded, const AutoSaveSteps& steps,
                         bool fromControl);

// Saves before another tool opens (the check, the WQ export): asked as the
// save command is; Saved also when nothing needed writing. The tool opens
// only on Saved.
AutoSaveResult SaveBeforeTool(int slot, bool readOnly, const std::string& originTag,
                              const AutoSaveSteps& steps);

// Saves before a tool that opens without asking (the trade-facilitation
// and single-window senders): a changed slot that is not read-only is
// written; false when that write failed, the slot then staying changed.
// Otherwise the slot no longer counts as changed.
bool SaveWithoutAsking(int slot, bool readOnly, const std::string& originTag);
// Saves the slot as the editor does before it leaves the items for the
// header editor, the file manager or the print: nothing for a read-only
// file or an unchanged slot, else the bodies tidied, the sum run when
// needed and agreed, and the file written. Only a written file clears the
// changed flag; a failed write is reported and false comes back with the
// edits kept in the work folder.
bool CloseBodyEdit(int slot, bool readOnly, bool sumNeeded, const AutoSaveSteps& steps);

// Saves every changed slot as the editor closes: the sum is agreed once
// and runs on the body shown (that of currentSlot). A slot held read-only
// (SlotHeldReadOnly) is not written and no longer counts as changed; a slot whose write failed
// stays changed, and false comes back.
bool SaveAllChangedSlots(int currentSlot, bool sumNeeded, const AutoSaveSteps& steps);

// The changed slots whose changes the user throws away: each is asked
// about (Yes takes it, No leaves it); asked is false after a No at the save
// prompt, and then a single changed slot is taken without a question.
// Cancel at any question gives none at all (nullopt).
std::optional<std::vector<int>> ChooseSlotsToAbandon(bool asked);
// Each slot is no longer changed, its work folder emptied and read again
// from its data file. The caller has closed the tables open on them.
void ReloadAbandonedSlots(const std::vector<int>& slots);

}  // namespace vyr
