// The registry's fill-in run: many registry rows read again from their data
// files, their values copied back into the data files, or moved into the
// send log EDIBase.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

// Which rows a run works on, as the window's buttons number them.
enum class LoadScope { All = 1, Exports, Imports, Listed, Current, Selected };

// What a run does with each row: the row read again from its data file,
// some of its values written into EDIBase, or its values copied into the
// data file.
enum class LoadTarget { Reread, EDIBase, DataFile };

// When a registry value goes into its data file's header: always, when the
// registry has a value, or when the registry has one and the file none.
enum class CopyToDBDRule { Always, WhenRowHasValue, WhenFileEmpty };

struct LoadFileMgrDataRun {
  LoadScope Scope = LoadScope::Listed;
  LoadTarget Target = LoadTarget::Reread;
  // Scope Current: the row is deleted and added bare before it is read.
  bool DeleteFirst = false;
  // The EDIBase columns to fill.
  bool OrderNo = false, CustomNo = false, MAWBNo = false, HAWBNo = false;
  CopyToDBDRule Rule = CopyToDBDRule::WhenFileEmpty;
};

// The EDIBase update of the chosen columns, one declaration at a time;
// empty when no column is chosen.
std::string EDIBaseUpdateSQL(const LoadFileMgrDataRun& run);

// The current registry row read again from its data file (its creation date
// too), with the file's size and item count where the registry keeps them,
// and posted. False, with the edit cancelled, when the post fails.
bool RereadFileMgrRow(DataSet& row);

// The registry row's values copied into its data file's header by rule;
// the file is saved when something changed. False when the file is missing
// or could not be read or saved.
bool CopyFileMgrRowToDBD(DataSet& row, CopyToDBDRule rule);

// Where a run stands: the file at work, before it is done; true stops the
// run before that file.
using LoadProgress = std::function<bool(const std::string& path)>;

// Runs over the rows of the scope: listed are the rows of the caller's
// listing (the whole registry when wholeList), selected their bookmarks
// chosen in the grid. Rows are worked from the last to the first. Returns
// the rows done; 0 without a chosen EDIBase column.
int RunLoadFileMgrData(DataSet& listed, bool wholeList, const std::vector<std::string>& selected,
                       const LoadFileMgrDataRun& run, const LoadProgress& progress);

}  // namespace vyr
