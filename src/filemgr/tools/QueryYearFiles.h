// The yearly query tables (FileBak_ and the year): the names the chooser
// offers, and the split of the query file FileBak into one table per year.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The yearly tables of the main database, each as "FileBak_" and its year,
// sorted; forMove adds this year's table when missing. A database without
// any yields "FileBak" alone.
std::vector<std::string> QueryYearTableNames(bool forMove);

// The entry the chooser starts on: the table shown now when offered, else
// the last (the latest year).
std::string ChooserProposal(const std::vector<std::string>& names, const std::string& current);

// The differences between the columns of FileMgr and FileBak (a column
// missing from FileBak, another type or another width), one line each;
// empty when they agree.
std::string FileBakStructureReport();

struct FileBakSplitResult {
  int FirstYear = 0, LastYear = 0;
  bool Ran = false;
  int Copied = 0;  // rows added to the yearly tables
};

// Copies the rows of FileBak into the table of their year (by the date
// column FileBakDate, CreateDate by default), from the first year since
// 2000 to the last one up to this year; rows a yearly table holds already
// are left out, and FileBak keeps every row. A structure difference is shown
// and stops the split before anything is copied; the range handled is shown
// at the end.
FileBakSplitResult SplitFileBakIntoYears();

}  // namespace vyr
