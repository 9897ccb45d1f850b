// Filling and emptying the work-file slots: slot 0 holds the data file in
// the editors, slots 1 to 10 secondary data files.
#pragma once

#include <string>

namespace vyr {

// Fills slot 0 from the open data file's registry row (the command line's
// customer, else "未定", when the file has no row).
void LoadMainWorkFileInfo();

// Fills slot 0 and makes it the current slot; the editors' saved place in
// it starts afresh.
void SetMainWorkFileInfo(const std::string& customer, const std::string& folder, const std::string& name,
                         const std::string& op, const std::string& ieType, const std::string& note);

// Empties a slot (the work folder and the saved texts stay); an index out
// of range does nothing.
void ClearWorkFileSlot(int slot);

}  // namespace vyr
