// A registry row filled from its data file: the header fields the row
// mirrors, read straight from the file, with the registry's rules for
// declaration numbers, dates, counts, customers and the import/export type,
// and the distinct values of item field 10.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// The distinct values of item field 10 joined by "/": a value is added
// unless the same whole value is there already.
std::string AddF10Value(const std::string& joined, const std::string& value);

// A declaration number as the registry keeps it: the filled line of the
// header value (its second line under a marker line; an unfilled mask gives
// nothing); longer than 14 characters it loses its blanks, and 12 characters
// become the two letters, two blanks and ten digits.
std::string RegistryDeclNo(const std::vector<std::string>& lines);

struct FileMgrRowRead {
  bool Read = false;
  std::string IEType;  // the data file's type after the rules
  int LastItemNo = 0;
};

// Fills the current row of rows (in edit or insert state) from the data
// file at path; CreateDate only with readCreateDate. A file that cannot be
// read, is of another kind or newer leaves the row as it was. The goods name
// of the first item goes into Description as the switch FI50 asks.
FileMgrRowRead ReadFileMgrRowFromDBD(DataSet& rows, const std::string& path, bool readCreateDate);

// The current row filled from the data file and posted; ieType gets the
// file's type. A post that fails (the row changed under the window) is
// cancelled, and the row is read again by folder, name and operator and
// filled once more. True when posted.
bool UpdateFileMgrRowFromDBD(DataSet& rows, const std::string& path, std::string& ieType);

// The rest of an imported data file's registry row (the current row of
// rows, already posted with its place and operator) filled from the file;
// opName gets the row's operator when it was filled.
void FillImportedFileMgrRow(DataSet& rows, const std::string& path, bool, std::string& opName);

// Registers the data file at path from its header (its creation date
// too) in the registry table in use: its row by folder and name is
// refreshed, else added; an empty operator becomes 管理員. False, and no row
// added, when the file cannot be read as a data file of this program.
bool RegisterDBDFileFromHeader(const std::string& path);

}  // namespace vyr
