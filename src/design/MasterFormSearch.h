// Searching the text of a master form's tables for a string: one result line
// per matching column of a row, with the row's key columns before it.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The lines of a search of the work folder's master-form tables (CB20 to
// CB24, CB25, CB2F0 in that order) for text: a heading naming the master
// form, an empty line, then the hits. A column matches when its value holds
// the text on a character boundary; of a many-line value only the lines
// holding it are listed, joined by "||".
std::vector<std::string> MasterFormSearchLines(const std::string& folder, const std::string& masterFormFile,
                                               const std::string& text);

// Writes the lines to "SearchTable.txt" in the per-user settings folder; the
// file's path, or empty when it could not be written (the user was told).
std::string SaveMasterFormSearch(const std::vector<std::string>& lines);

}  // namespace vyr
