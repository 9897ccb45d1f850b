// Opening a registered data file from the file manager.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// Opens the data file of folder and name as the current data file (its
// extension in the capitals it has on disk).
// Unsaved work of the open file is written first; when that write fails
// nothing is opened and the work stays as it is. False when no new file is
// open afterwards.
bool OpenRegisteredDataFile(const std::string& folder, const std::string& name);

// The Open command on the registry row the dataset stands on. A file that
// another user holds is not opened. A row without a type takes the current
// one; a row of another type than the current work (import: I, Y, T;
// export: E, X) is opened only when the user agrees, and then takes the
// current type. After loading, the editors' slot 0 holds the row's customer,
// note and operator. True when the data file was loaded.
bool OpenFileMgrDataFile(DataSet& row);

// The current registry row taken into work-file slot as a secondary data
// file. Taken when the slot holds it now (or when no slot was given, which
// is reported); refused with a message when another slot already holds the
// same file.
enum class SecondaryFileChoice { Taken, NoSlot, SameAsSlot };
SecondaryFileChoice TakeSecondaryFile(DataSet& row, int slot);

// Opens the data file a content search picked (unsaved work written first)
// and fills slot 0 from its registry row, or with 未定, the user and the
// current type when it has none. False when the file is missing or was not
// loaded.
bool OpenSearchHitFile(const std::string& path);

}  // namespace vyr
