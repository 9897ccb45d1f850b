// Settings files in the INI form: "[section]" lines and "key=value" lines.
// Section and key names match without regard to ASCII letter case; the order
// of sections, keys, comments and blank lines is kept as read, and a save
// writes the whole file atomically with CR LF line ends. Texts are Big5.
#pragma once

#include <string>
#include <vector>

#include "platform/system/AtomicFile.h"

namespace vyr {

class IniFile {
 public:
  // Reads the file at once; a missing or unreadable file reads as empty.
  explicit IniFile(std::string path);
  // Reads the text given (a settings text kept in a database column); such a
  // file has no path, counts as existing and is never saved.
  static IniFile FromText(const std::string& text);

  const std::string& Path() const { return path_; }
  bool Exists() const { return exists_; }

  bool HasSection(const std::string& section) const;
  bool HasKey(const std::string& section, const std::string& key) const;
  // The value after the first "=" of the key's line, trimmed; empty when missing.
  std::string ReadValue(const std::string& section, const std::string& key) const;
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(const std::string& section) const;
  // The section's non-empty lines as they stand ("key=value", comments too).
  std::vector<std::string> SectionLines(const std::string& section) const;

  // Replaces the key's line or adds it at the end of its section (a missing
  // section is added at the end of the file).
  void WriteValue(const std::string& section, const std::string& key, const std::string& value);
  void EraseKey(const std::string& section, const std::string& key);
  void EraseSection(const std::string& section);

  // The whole text, lines joined by CR LF.
  std::string Text() const;
  AtomicWriteResult Save();

 private:
  struct SectionRange {
    std::size_t Header = 0;  // index of the "[section]" line
    std::size_t End = 0;     // one past the section's last line
  };
  IniFile() = default;
  void SplitLines(const std::string& bytes);
  bool FindSection(const std::string& section, SectionRange& range) const;
  // Index of the key's line within the range, or npos.
  std::size_t FindKey(const SectionRange& range, const std::string& key) const;

  std::string path_;
  bool exists_ = false;
  std::vector<std::string> lines_;
};

}  // namespace vyr
