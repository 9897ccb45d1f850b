// Mirroring of written header entries into the open data file's registry
// row, the declaration-number reuse check and the upper-casing of code
// entries.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;

// After entry entryNo was written with lines: copies its value into the
// registry row. name carries the importer/exporter short name last mirrored.
void MirrorEntryToRegistry(DataSet& entry, int entryNo, const std::vector<std::string>& lines,
                           std::string& name);

// Writes the trimmed first line of entry entryNo (empty without lines) into
// the registry column, then positions the table on returnEntryNo.
void MirrorEntryLineToColumn(DataSet& entry, int entryNo, int returnEntryNo, const std::string& column);

// Warns when another registered data file carries the declaration number;
// the open file reached through another folder is not another file.
void CheckDeclNoReused(const std::string& declNo);

// Upper-cases the first line of the code entries.
void UpperCaseCodeEntry(int entryNo, std::vector<std::string>& lines);

}  // namespace vyr
