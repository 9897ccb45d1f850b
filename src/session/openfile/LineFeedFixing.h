// Reading a CSV file whose cells may hold line breaks: a lone line feed
// inside a cell must not end the row.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Replaces in the file every line feed that does not follow a carriage
// return by ESC (the file is rewritten only when something changed), then
// loads its lines. False when the file cannot be read or rewritten.
bool LoadTextFixingLineFeeds(const std::string& file, std::vector<std::string>& lines);

}  // namespace vyr
