// One section of a settings file read whole: keys looked up without regard
// to letter case, the first line of a key counting.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vyr {

class IniFile;

class SettingSection {
 public:
  SettingSection() = default;
  SettingSection(const IniFile& file, const std::string& section);
  // From "key=value" lines (comment and blank lines are ignored).
  explicit SettingSection(const std::vector<std::string>& lines);

  bool Has(const std::string& key) const;
  // The value cut at the first ";" and trimmed; empty when absent.
  std::string Value(const std::string& key) const;
  // The value trimmed but not cut at ";".
  std::string RawValue(const std::string& key) const;
  bool Empty() const { return lines_.empty(); }

 private:
  const std::string* Find(const std::string& key) const;
  std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace vyr
