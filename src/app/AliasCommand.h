// "vyr --set-alias NAME ADDRESS": sets up a database alias from a terminal.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vyr {

// Writes the alias into aliases.ini of the user's settings folder, asking
// for the account's password on the terminal (without echo) or reading it as
// the first line of the standard input, then tries the connection and says
// how it went. The exit status: 0 when the alias was written, 2 for a
// command that cannot be read, 1 when a file could not be written.
int RunSetAliasCommand(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                       std::ostream& err);

}  // namespace vyr
