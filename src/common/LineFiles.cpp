/*
 * Turns a text file into a list of lines and back. Reading drops each LF and one CR before it;
 * writing ends each line with CR LF, so a file with bare LF comes back with CR LF.
 */
#include "common/LineFiles.h"

#include "platform/system/AtomicFile.h"

namespace vyr {

bool ReadLineFile(const std::string& file, std::vector<std::string>& lines) {
  lines.clear();
  std::string bytes;
  if (!ReadWholeFile(file, bytes)) return false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // A final line end opens no extra line: "a\r\nb\r\n" gives two lines, as "a\r\nb" does.
    start = end + 1;
  }
  return true;
}

bool WriteLineFile(const std::string& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return WriteFileAtomically(file, text).Ok;
}

}  // namespace vyr
