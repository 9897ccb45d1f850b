// Work that goes through a library which may fault on damaged input, run in
// a child process of its own: a fault ends the child, not the program.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// Runs work in a forked child and gives the bytes it put into out. False
// when the child could not be started, work returned false or threw, or the
// child ended by a signal or with another exit code. work must not ask the
// user anything nor touch the program's windows or databases.
bool RunIsolated(const std::function<bool(std::string& out)>& work, std::string& out);

}  // namespace vyr
