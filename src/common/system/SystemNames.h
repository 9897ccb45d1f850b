// The names start-up needs from the system: the user's login name, the
// machine name, and the main database alias of the local mode.
#pragma once

#include <string>

namespace vyr {

// The login name of the user running the program (the password database,
// else $USER), trimmed; empty when it cannot be read or is 20 bytes or longer
// (the longest name the program's name fields were made for is 19).
std::string ReadWindowsUserName();

// The machine's host name, trimmed; empty when it cannot be read. Host names
// here may be longer than 15 bytes; they are kept whole, as the data-file
// locks tell workstations apart by them.
std::string ReadComputerName();

// In the local mode points the main alias "VYR" at the database folder;
// nothing in the shared mode. Never reports an error.
void EnsureMainAlias(const std::string& databaseFolder);

}  // namespace vyr
