/*
 * Rewrites a text taken from the data as a single file name, replacing characters first, then
 * dots, and trimming last.
 */
#include "session/openfile/SafeFileNames.h"

#include <cstring>

#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

std::string SafeDataFileName(const std::string& text) {
  const std::string trimmed = Trim(text);
  std::string name;
  for (std::size_t i = 0; i < trimmed.size();) {
    const std::size_t size = Big5CharSize(trimmed, i);
    if (size == 1) {
      const char c = trimmed[i];
      // The cast keeps bytes from 0x80 up from counting as control characters where char is
      // signed.
      const bool unsafe = static_cast<unsigned char>(c) < 0x20 || std::strchr("/\\:*?\"<>|", c) != nullptr;
      name += unsafe ? '_' : c;
    } else {
      name += trimmed.substr(i, size);
    }
    i += size;
  }
  // ".." only matters as a whole path part, but a name never needs it.
  for (std::size_t dots = name.find(".."); dots != std::string::npos; dots = name.find(".."))
    name.replace(dots, 2, "_");
  if (!name.empty() && name.front() == '.') name.front() = '_';
  name = Trim(name);
  return name.find_first_not_of("_ ") == std::string::npos ? std::string() : name;
}

}  // namespace vyr
