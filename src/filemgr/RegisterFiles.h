// Registering data files in the file registry from the file-manager windows:
// finding or adding a file's row, the question about a file name already in
// use, and the creation stamps a new data file's header gets.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// Finds the registry row of the data file at path in rows (the window's
// listing) or appends one: created on the file's modification date (today
// without one), by the logged-in operator, of the current import/export type,
// for customer (cut to the column's width; empty gives "未定"). A folder or
// name wider than the registry's columns is refused with a message. True
// when the row exists or was added.
bool AddFileToFileMgr(DataSet& rows, const std::string& path, const std::string& customer);

// Before a new data file takes the name of path: with goOn set and the
// setting CheckNewFileExists on, the registered files of that name (ignoring
// case) are listed and the user asked. True to go on.
bool ConfirmDuplicateFileName(const std::string& path, bool goOn);

// Writes the creation time (entry 10980), the creating operator (10981) and
// the order-receipt date (EZ76, under the marker of a two-digit ROC year up
// to 2010, of a three-digit one after) into a header table. Missing rows are
// added only with addMissing. True when the order-receipt date was written.
bool StampEntryCreateInfo(DataSet& entry, bool addMissing);

}  // namespace vyr
