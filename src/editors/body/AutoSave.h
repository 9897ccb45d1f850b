// The line-item editor's automatic save when it moves to another form: the
// user is asked, the work file is tidied, summed, stamped and written back
// into its data file.
#pragma once

#include <functional>

namespace vyr {

// The editor's own steps around the save; an empty step is skipped.
struct AutoSaveSteps {
  std::function<void()> PostRow;
  std::function<void()> RememberPosition;
  std::function<void()> TidyBodies;
  // The sum may run (switch FI43 and its question agree).
  std::function<bool()> ConfirmSum;
  std::function<void()> RunSum;
};

enum class AutoSaveResult { Off, Declined, Saved, Failed };

// Saves the work file of slot 0 when enabled (setting DBDAdvanceAutoSave)
// and the user answers Yes. Only a file actually written clears the slot's
// changed flag and sets WorkFileSaved: a failed save is reported and the
// edits stay in the work folder, so the caller stays on its form.
AutoSaveResult AdvanceAutoSave(bool enabled, int slot, bool sumAllowed, const AutoSaveSteps& steps);

}  // namespace vyr
