// Small text files read and written as lines (CR LF or LF when read, CR LF
// when written, always through an atomic save).
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The lines of a text (CR LF or LF); a last line end adds no empty line.
std::vector<std::string> SplitFileLines(const std::string& text);
// The file's lines; false when it cannot be read.
bool ReadLineFile(const std::string& file, std::vector<std::string>& lines);
// The lines joined by CR LF; true when the file was saved.
bool WriteLineFile(const std::string& file, const std::vector<std::string>& lines);

}  // namespace vyr
