/*
 * Holds a settings text as a list of lines and edits single lines, so comments, order and blank
 * lines elsewhere survive a save. A lookup first finds the section as a range of line indexes,
 * then the key inside that range. Inserting or erasing a line shifts these indexes, so they are
 * found anew in each call and not stored.
 */
#include "platform/ini/IniFile.h"

#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

constexpr std::size_t npos = std::string::npos;

// The name of a "[section]" line, or false when the line is no section header.
bool SectionNameOf(const std::string& line, std::string& name) {
  const std::string text = Trim(line);
  if (text.size() < 2 || text.front() != '[') return false;
  // The second byte of a Big5 character can equal "]" (0x5D), so a plain byte search could stop
  // inside a character. Text after the bracket is ignored.
  const std::size_t close = Big5Find(text, "]");
  if (close == npos) return false;
  name = Trim(std::string_view(text).substr(1, close - 1));
  return true;
}

// Second bytes of Big5 characters can also look like ASCII letters; folding them byte by byte
// could make two different names equal.
bool SameName(const std::string& a, const std::string& b) {
  return Big5UpperCase(Trim(a)) == Big5UpperCase(Trim(b));
}

bool IsComment(const std::string& line) {
  const std::string text = TrimLeft(line);
  return !text.empty() && text.front() == ';';
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  std::string bytes;
  // The flag tells an empty file from one that could not be read, since both leave no lines.
  exists_ = ReadWholeFile(path_, bytes);
  SplitLines(bytes);
}

IniFile IniFile::FromText(const std::string& text) {
  IniFile ini;
  ini.exists_ = true;
  ini.SplitLines(text);
  return ini;
}

void IniFile::SplitLines(const std::string& bytes) {
  std::size_t start = 0;
  // A final line end adds no empty line: "a\r\n\r\nb\r\n" gives "a", "" and "b", and Text() writes
  // the same bytes back.
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(std::move(line));
    start = end + 1;
  }
}

// The first section of that name wins. With its header at index 3 and the next header at 7, the
// range is Header 3 and End 7, so its lines are 4 to 6, blank ones before the next header
// included.
bool IniFile::FindSection(const std::string& section, SectionRange& range) const {
  std::string name;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!SectionNameOf(lines_[i], name) || !SameName(name, section)) continue;
    range.Header = i;
    range.End = i + 1;
    while (range.End < lines_.size() && !SectionNameOf(lines_[range.End], name)) ++range.End;
    return true;
  }
  return false;
}

std::size_t IniFile::FindKey(const SectionRange& range, const std::string& key) const {
  for (std::size_t i = range.Header + 1; i < range.End; ++i) {
    if (IsComment(lines_[i])) continue;
    const std::size_t equals = Big5Find(lines_[i], "=");
    if (equals != npos && SameName(lines_[i].substr(0, equals), key)) return i;
  }
  return npos;
}

bool IniFile::HasSection(const std::string& section) const {
  SectionRange range;
  return FindSection(section, range);
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
  SectionRange range;
  return FindSection(section, range) && FindKey(range, key) != npos;
}

std::string IniFile::ReadValue(const std::string& section, const std::string& key) const {
  SectionRange range;
  if (!FindSection(section, range)) return {};
  const std::size_t line = FindKey(range, key);
  // A missing section, a missing key and an empty value all read as empty; HasKey tells them
  // apart.
  if (line == npos) return {};
  return Trim(std::string_view(lines_[line]).substr(Big5Find(lines_[line], "=") + 1));
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> sections;
  std::string name;
  for (const auto& line : lines_) {
    if (SectionNameOf(line, name)) sections.push_back(name);
  }
  return sections;
}

std::vector<std::string> IniFile::Keys(const std::string& section) const {
  std::vector<std::string> keys;
  SectionRange range;
  if (!FindSection(section, range)) return keys;
  for (std::size_t i = range.Header + 1; i < range.End; ++i) {
    const std::size_t equals = Big5Find(lines_[i], "=");
    if (!IsComment(lines_[i]) && equals != npos) keys.push_back(Trim(lines_[i].substr(0, equals)));
  }
  return keys;
}

std::vector<std::string> IniFile::SectionLines(const std::string& section) const {
  std::vector<std::string> lines;
  SectionRange range;
  if (!FindSection(section, range)) return lines;
  for (std::size_t i = range.Header + 1; i < range.End; ++i) {
    if (!Trim(lines_[i]).empty()) lines.push_back(lines_[i]);
  }
  return lines;
}

void IniFile::WriteValue(const std::string& section, const std::string& key, const std::string& value) {
  const std::string line = Trim(key) + "=" + value;
  SectionRange range;
  if (!FindSection(section, range)) {
    // Puts one blank line before the new section unless the file is empty or already ends with
    // one.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
    return;
  }
  if (const std::size_t found = FindKey(range, key); found != npos) {
    // The whole line is replaced, so the key takes the spelling given here and any spacing around
    // the old "=" is gone.
    lines_[found] = line;
    return;
  }
  // After the section's last non-blank line, so blank separators stay below.
  std::size_t at = range.End;
  while (at > range.Header + 1 && Trim(lines_[at - 1]).empty()) --at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
}

void IniFile::EraseKey(const std::string& section, const std::string& key) {
  SectionRange range;
  if (!FindSection(section, range)) return;
  // Removes the first match only; a second line with the same key would then be the one that reads
  // find.
  if (const std::size_t found = FindKey(range, key); found != npos)
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(found));
}

void IniFile::EraseSection(const std::string& section) {
  SectionRange range;
  // Repeats because a name may head several sections. Comments and blank lines up to the next
  // header go too.
  while (FindSection(section, range)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range.Header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range.End));
  }
}

std::string IniFile::Text() const {
  std::string text;
  for (const auto& line : lines_) text += line + "\r\n";
  return text;
}

AtomicWriteResult IniFile::Save() {
  if (path_.empty()) return {false, "no file"};
  AtomicWriteResult result = WriteFileAtomically(path_, Text());
  // A failed write leaves the flag and the lines in memory as they were.
  if (result.Ok) exists_ = true;
  return result;
}

}  // namespace vyr
