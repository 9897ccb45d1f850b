// DataName.SYS of a work folder: which data file the folder's tables came
// from, so that lost work can be recovered and never saved into another file.
#pragma once

#include <string>

namespace vyr::datafile {

// Writes the three lines: the data file's path, its import/export type and
// its table list (the loaded master form's path). Returns the failure text
// (the file, the message and the system's error), empty once written.
std::string WriteDataName(const std::string& folder, const std::string& path, const std::string& ieType,
                          const std::string& tables);

}  // namespace vyr::datafile
