// The permit applications of a declaration as the header entry keeps them:
// lines of XML text, one element (or one element with its value) a line,
// indented four blanks a level, written from the permit tables and read
// back into them line by line.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Appends the XML lines of every application in the folder's tables; no
// lines at all when there is none. False, and nothing appended, when the
// tables cannot be read.
bool WriteTWApplicationXML(const std::string& folder, std::vector<std::string>& lines);

// Appends the applications of the lines to the folder's tables (created
// empty by the caller). A value line that stands outside the element whose
// row it belongs to, or a row the tables refuse, is not stored: its line
// number (from 1) goes into strayLines. False when the tables cannot be
// opened.
bool ReadTWApplicationXML(const std::string& folder, const std::vector<std::string>& lines,
                          std::vector<int>& strayLines);

}  // namespace vyr
