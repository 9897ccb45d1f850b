// Comments in conversion tables and import definitions: a line whose first
// non-blank character is "*" is a comment, and "*:" starts a comment at the
// end of a line.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Deletes the comment lines and cuts trailing comments (the rest trimmed),
// in place; other lines stay as they are.
void StripCommentLines(std::vector<std::string>& lines);

}  // namespace vyr
