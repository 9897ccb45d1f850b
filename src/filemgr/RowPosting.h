// What happens around the post of a registry row edited in a file-manager
// grid: the row is checked before it is stored (customer, order number,
// declaration number, a new file name), and after it is stored the data
// file follows it: a new folder or name moves or renames the file and its
// location fields, and the values the row mirrors are written into its
// header.
#pragma once

#include <string>
#include <vector>

#include "platform/db/Variant.h"

namespace vyr {

class DataSet;

// The row as the cursor last arrived on it or last stored it, the row
// being posted, and the new-customer question's Yes to All (kept while the
// window is open).
struct FileMgrRowSnapshot {
  std::vector<std::string> Names;
  std::vector<std::string> Old, New;
  std::vector<Variant> OldValues;
  bool NewCustomerYesToAll = false;
};

void SnapshotFileMgrRow(DataSet& row, FileMgrRowSnapshot& snapshot);

// The header text of a registry column's value (value: the column's text):
// dates in the header's layout, the declaration number under its mask.
std::string FileMgrHeaderText(DataSet& row, const std::string& column, const std::string& value);

// The check before a post; false refuses it (the row stays in edit).
// customerAdded: a customer missing from table Customer was added.
bool CheckFileMgrRowBeforePost(DataSet& row, FileMgrRowSnapshot& snapshot, bool& customerAdded);

// The current row's values become the snapshot's new ones (a row changed
// by a statement of its own rather than posted).
void TakeNewFileMgrValues(DataSet& row, FileMgrRowSnapshot& snapshot);

// The work after a post, then a new snapshot. A move or rename that fails
// is reported and the row gets its old folder and name back. True when the
// post gave the row another folder or name.
bool FileToolFileManagerTableAfterPost(DataSet& row, FileMgrRowSnapshot& snapshot);

// Rewrites the header fields whose formula names the data file's own
// location (the full path, the bare name) after the file moved from
// oldPath to newPath, and saves the file; for the open data file also its
// DataName.SYS and the current path. False when it could not be saved.
bool ChangeDBDFileNameFormular(const std::string& oldPath, const std::string& newPath);

}  // namespace vyr
