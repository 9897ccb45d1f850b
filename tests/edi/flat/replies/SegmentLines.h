// Reply files for the tests: each text placed at its 1-based byte position
// on a line of blanks, the lines joined into a file's bytes, and the file's
// change time.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr::test {

inline std::string Segment(std::initializer_list<std::pair<int, std::string>> fields) {
  std::string line;
  for (const auto& [position, text] : fields) {
    const std::size_t at = static_cast<std::size_t>(position - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

// A "UNH" line of the message kind with its reference number.
inline std::string MessageHead(const std::string& reference, const std::string& kind) {
  return Segment({{1, "UNH"}, {6, reference}, {34, kind}});
}

inline std::string ReplyFileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Sets a file's change time to a local date and time of the program.
inline void SetFileChangeTime(const std::filesystem::path& file, TDateTime when) {
  const TDateTime second = when + 0.5 / 86400;  // whole seconds, not a hair below
  const DateParts date = DecodeDate(second);
  const TimeParts time = DecodeTime(second);
  std::tm local{};
  local.tm_year = date.Year - 1900;
  local.tm_mon = date.Month - 1;
  local.tm_mday = date.Day;
  local.tm_hour = time.Hour;
  local.tm_min = time.Minute;
  local.tm_sec = time.Second;
  local.tm_isdst = -1;
  const auto utc = std::chrono::system_clock::from_time_t(std::mktime(&local));
  std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(utc));
}

}  // namespace vyr::test
