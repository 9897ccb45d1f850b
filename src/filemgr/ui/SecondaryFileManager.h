// The file manager in its slot-opening mode: the registry row the user
// takes fills a secondary work-file slot.
#pragma once

namespace vyr {

// Shows the registry window of the database mode for the slot; true when a
// file was taken into it.
bool ShowSecondaryFileManager(int slot);

}  // namespace vyr
