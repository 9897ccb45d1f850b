/*
 * Reads and edits report settings held as INI text in a string. Single-value lookups scan the raw
 * lines and ignore sections, while the writers and the list functions parse the text and work
 * within a named section. Writers leave their input untouched and return the new text, so a caller
 * must store the result or lose the edit.
 */
#include "filemgr/userreports/ReportSettingsText.h"

#include "common/files/TextFiles.h"
#include "common/text/NumberTexts.h"
#include "common/updates/CodeUpdateStamp.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Trim.h"

namespace vyr {

std::string SettingsValue(const std::string& settings, std::string_view key) {
  for (const std::string& line : SplitTextLines(settings)) {
    const std::size_t equal = line.find('=');
    // The first match in the whole text wins, so a key repeated in a later section is never
    // reached. Case and spaces before the equals sign count.
    if (equal != std::string::npos && std::string_view(line).substr(0, equal) == key)
      return Trim(std::string_view(line).substr(equal + 1));
  }
  return {};
}

int SettingsInteger(const std::string& settings, std::string_view key, int fallback) {
  return TextToIntDef(SettingsValue(settings, key), fallback);
}

bool SettingsFlag(const std::string& settings, std::string_view key) {
  // Exact match: "yes" or "1" reads as false, like a missing key.
  return SettingsValue(settings, key) == "Yes";
}

std::string WriteSettingsValue(const std::string& settings, const std::string& section,
                               const std::string& key, const std::string& value) {
  IniFile ini = IniFile::FromText(settings);
  ini.WriteValue(section, key, value);
  return ini.Text();
}

std::string EraseSettingsSection(const std::string& settings, const std::string& section) {
  IniFile ini = IniFile::FromText(settings);
  ini.EraseSection(section);
  return ini.Text();
}

std::vector<std::string> SettingsSectionList(const std::string& settings, const std::string& section) {
  std::vector<std::string> list;
  for (const std::string& line : IniFile::FromText(settings).SectionLines(section)) {
    const std::string text = Trim(line);
    const std::size_t equal = text.find('=');
    // Cuts at the first equals sign only, so "L000=a=b" yields "a=b".
    if (!text.empty()) list.push_back(equal == std::string::npos ? text : text.substr(equal + 1));
  }
  return list;
}

std::string WriteSettingsSectionList(const std::string& settings, const std::string& section, char keyLetter,
                                     const std::string& text) {
  IniFile ini = IniFile::FromText(settings);
  // Without this, a shorter list would leave old higher-numbered keys behind.
  ini.EraseSection(section);
  const std::vector<std::string> lines = SplitTextLines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    // Skipped blanks still use up their number: lines "a", "", "b" with letter L become L000 and
    // L002.
    if (Trim(lines[n]).empty()) continue;
    std::string number = std::to_string(n);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    ini.WriteValue(section, std::string(1, keyLetter) + number, lines[n]);
  }
  return ini.Text();
}

ReportPaperMm ReportCustomPaper(const std::string& settings) {
  ReportPaperMm paper;
  ReadFileRepPaperSize(settings, paper.Width, paper.Height);
  return paper;
}

}  // namespace vyr
