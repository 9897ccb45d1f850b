/*
 * Converts between a file's bytes and a list of lines: reading loads everything and then splits
 * it, and saving builds the full text before one atomic write.
 */
#include "common/files/LineFiles.h"

#include "platform/system/AtomicFile.h"

namespace vyr {

std::vector<std::string> SplitFileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // After a final LF start equals text.size() and the loop ends: "a\r\n" gives just "a", while
    // "a\n\nb" keeps its empty middle line.
    start = end + 1;
  }
  return lines;
}

bool ReadLineFile(const std::string& file, std::vector<std::string>& lines) {
  // Cleared before the read, so a failed read leaves the list empty.
  lines.clear();
  std::string bytes;
  if (!ReadWholeFile(file, bytes)) return false;
  lines = SplitFileLines(bytes);
  return true;
}

bool WriteLineFile(const std::string& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return WriteFileAtomically(file, text).Ok;
}

}  // namespace vyr
