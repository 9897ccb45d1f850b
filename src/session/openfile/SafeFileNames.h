// File names made from texts that come with the data (a key of the source,
// a name the import found): they must name a file inside the folder the
// user chose, never a path of their own.
#pragma once

#include <string>

namespace vyr {

// The text as one file name: every path delimiter ("/", "\"), drive colon,
// wildcard, quote, angle bracket, bar and control character becomes "_",
// ".." becomes "_" and a leading "." becomes "_"; blanks around it are
// trimmed. Two-byte characters stay whole, also where their second byte is
// "\" or "|". Empty when nothing usable remains.
std::string SafeDataFileName(const std::string& text);

}  // namespace vyr
