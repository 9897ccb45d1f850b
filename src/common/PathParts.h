// The parts of a Big5 path text: folder, name and extension, split at the
// last folder delimiter on character boundaries (a trail byte may look like
// a delimiter or a dot).
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// The folder with its closing delimiter; empty for a bare name.
std::string ExtractFilePath(std::string_view path);
// The name after the last delimiter.
std::string ExtractFileName(std::string_view path);
// The extension with its dot ("." alone for a name ending in a dot); empty
// when the name has none.
std::string ExtractFileExt(std::string_view path);
// The path with its extension replaced by ext (which brings its own dot).
std::string ChangeFileExt(std::string_view path, std::string_view ext);
// The path made absolute against the current folder, "." and ".." resolved.
std::string ExpandFileName(std::string_view path);

}  // namespace vyr
