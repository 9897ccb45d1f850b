// Saving a working set as a data file (.DBD): the one save procedure of the
// program. The content goes to a temporary file in the work root first and
// is copied onto the target only when every byte was written and flushed;
// the old file stays whole when anything fails.
#pragma once

#include <string>

namespace vyr::datasave {

// Saves the working set of folder as the data file target; true when the
// target holds the new file.
//   runHooks: run the after-save exports and put a read-only mark back.
//   showFailures: show failures in a box besides logging them (always shown
//     in debug mode).
//   exportsBySwitch: the exports follow the master form's switch FI58.
//   noAutoExports: no exports decided by the export-to-database formats.
//   headerOnly: the folder was read header-only; the file is put together
//     from its side files and its Entry rows.
//   askReleased: ask whether a released new declaration goes to the
//     database again.
// Refused before anything is written: a target folder that is gone and no
// other name chosen, a declaration saved into another declaration's file and
// not confirmed (or in reply write-back mode), and a folder whose
// DataName.SYS names another data file (logged in SaveErrorFile.log).
// Write and copy failures are logged in ReadWriteFile.Log.
bool WriteDBDFile(const std::string& folder, const std::string& target, bool runHooks, bool showFailures,
                  bool exportsBySwitch, bool noAutoExports, bool headerOnly, bool askReleased);

// "tmp_" + the target's file name in the work root.
std::string SaveTemporaryPath(const std::string& target);

}  // namespace vyr::datasave
