// The settings text of a user report (the SQL column of FileRepM): INI text
// kept in the database and edited in memory. Keys read with SettingsValue
// ignore sections; writes go through the INI rules (a present key replaced in
// place, a new key at the end of its section, other sections kept).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

// The rest, trimmed, of the first line whose text before its first "="
// equals the key exactly; empty when no line has the key.
std::string SettingsValue(const std::string& settings, std::string_view key);
// The value read as a whole number; fallback when absent or not a number.
int SettingsInteger(const std::string& settings, std::string_view key, int fallback = 0);
// True only for the value "Yes".
bool SettingsFlag(const std::string& settings, std::string_view key);

std::string WriteSettingsValue(const std::string& settings, const std::string& section,
                               const std::string& key, const std::string& value);
std::string EraseSettingsSection(const std::string& settings, const std::string& section);

// Of each non-empty line of the section, trimmed, the text after its first
// "=" (formulas, the text export's heading lines).
std::vector<std::string> SettingsSectionList(const std::string& settings, const std::string& section);
// Replaces the section by the lines of text, keyed by the letter and the
// line's three-digit position in the text: blank lines leave gaps (F000,
// F002 ...) and are not written.
std::string WriteSettingsSectionList(const std::string& settings, const std::string& section, char keyLetter,
                                     const std::string& text);

// The custom paper of a report in millimetres (section PaperSize); 210 x 297
// for what the text does not give.
struct ReportPaperMm {
  double Width = 210;
  double Height = 297;
};
ReportPaperMm ReportCustomPaper(const std::string& settings);

}  // namespace vyr
