/*
 * Splits the lines of one section into key and value pairs once, in file order, and answers
 * lookups from that list, so a settings file need not be parsed again for each key.
 */
#include "shell/startup/SettingSection.h"

#include "common/system/SettingsFiles.h"
#include "platform/db/FieldDefs.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Trim.h"

namespace vyr {

SettingSection::SettingSection(const IniFile& file, const std::string& section)
    : SettingSection(file.SectionLines(section)) {}

SettingSection::SettingSection(const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = Trim(std::string_view(line).substr(0, equals));
    if (key.empty() || key[0] == ';' || key[0] == '[') continue;
    // The split is at the first "=", so a value may hold further ones: "A=b=c" gives key "A" and
    // value "b=c". The value is stored uncut because Value and RawValue treat ";" differently.
    lines_.emplace_back(std::move(key), line.substr(equals + 1));
  }
}

const std::string* SettingSection::Find(const std::string& key) const {
  for (const auto& [name, value] : lines_)
    if (SameName(name, key)) return &value;
  return nullptr;
}

bool SettingSection::Has(const std::string& key) const { return Find(key) != nullptr; }

std::string SettingSection::Value(const std::string& key) const {
  const std::string* value = Find(key);
  return value == nullptr ? std::string() : Trim(StripINIComment(*value));
}

std::string SettingSection::RawValue(const std::string& key) const {
  const std::string* value = Find(key);
  return value == nullptr ? std::string() : Trim(*value);
}

}  // namespace vyr
