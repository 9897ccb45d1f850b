// Loading a sub-form library file (.DBL) into the tables CB20L, CB23L and
// CB24L of its work folder.
#pragma once

#include <string>

namespace vyr {

// Reads the library into the three tables of the folder, which the caller
// has made empty (CreateDBLTables), and sets LibraryFileDate and
// LibraryFormatDate to the file's format date. A file on a shared folder is
// read from a local copy in WorkRootPath, removed afterwards. True only when
// the whole file was read and every row posted.
// False without a message when the file cannot be opened. False with an
// error box, and the tables as they were, for a signature it does not know, a
// format date newer than this program, or a file that ends early or is
// damaged (the damage is also logged). A row the table refuses is shown in a
// warning box and ends the reading with false; the rows posted before it stay.
// In mainland mode a library written in Taiwan wording has its texts passed
// through LocalizeWording.
bool ReadDBLFile(const std::string& file, const std::string& folder);

}  // namespace vyr
