// The extension of a Big5 path text and its absolute form (folder and name:
// DataFilePaths.h). A dot is below 0x40 and so never a trail byte.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// The extension with its dot ("." alone for a name ending in a dot); empty
// when the name has none.
std::string ExtractFileExt(std::string_view path);
// The path made absolute against the current folder, "." and ".." resolved.
std::string ExpandFileName(std::string_view path);

}  // namespace vyr
