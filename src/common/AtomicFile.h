// The one way the program replaces a file: the new content goes to a
// temporary file beside the target, is flushed to disk and renamed over the
// target, so a failed write never leaves a half-written file in its place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vyr {

// Writes bytes as the whole content of the file (a Big5 path). False when any
// step failed; the target is then untouched, the temporary file is gone and
// errorText holds the system's error text.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& errorText);

// Writes every byte to the open file descriptor, going on after interrupted
// and partial writes. False after a system error (errno tells which).
bool WriteAllBytes(int fd, const void* bytes, std::size_t n);

}  // namespace vyr
