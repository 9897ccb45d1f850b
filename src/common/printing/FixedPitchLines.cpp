/*
 * Writes print items into byte-per-column lines and blanks out or removes double-byte characters,
 * walking the text by whole Big5 characters so that column arithmetic and byte offsets stay the
 * same thing.
 */
#include "common/printing/FixedPitchLines.h"

#include <cstddef>

#include "platform/text/Big5.h"

namespace vyr {

std::string OverlayTextAtColumn(const std::string& line, const std::string& text, int column) {
  std::string overlay = text;
  while (!overlay.empty() && overlay.back() == ' ') overlay.pop_back();
  const std::size_t start = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
  if (line.size() < start) return line + std::string(start - line.size(), ' ') + overlay;

  std::string result = line;
  if (result.size() < start + overlay.size()) result.resize(start + overlay.size(), ' ');
  for (std::size_t i = 0; i < overlay.size();) {
    const std::size_t size = Big5CharSize(overlay, i);
    if (overlay[i] != ' ') {
      const std::size_t at = start + i;
      // Both edges are tested before either is blanked, since a blank written at at - 1 would
      // change how the bytes after it pair up.
      const bool splitsBefore = !IsBig5CharBoundary(result, at);
      const bool splitsAfter = at + size < result.size() && !IsBig5CharBoundary(result, at + size);
      if (splitsBefore) result[at - 1] = ' ';
      if (splitsAfter) result[at + size] = ' ';
      result.replace(at, size, overlay, i, size);
    }
    i += size;
  }
  return result;
}

std::string StripDoubleByteChars(const std::string& line, bool drop) {
  std::string result;
  result.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t size = Big5CharSize(line, i);
    if (!IsBig5LeadByte(line[i])) {
      result += line[i];
    } else if (!drop) {
      result.append(size, ' ');
    }
    i += size;
  }
  // With drop the result is shorter than the line, so blanks make up the missing columns.
  result.resize(line.size(), ' ');
  return result;
}

}  // namespace vyr
