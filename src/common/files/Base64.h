// Files attached to XML requests, as standard Base64 text.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// Standard Base64 (the MIME alphabet, "=" filling the last group) in one
// line without breaks.
std::string EncodeBase64(std::string_view bytes);

// The bytes of a Base64 text; blanks and line breaks are passed over. False
// for any other character outside the alphabet or a cut-off group.
bool DecodeBase64(std::string_view text, std::string& bytes);

// The whole content of the file, encoded; std::runtime_error when the file
// cannot be read.
std::string FileToBase64(const std::string& fileName);

}  // namespace vyr
