#include "exchange/import/sheet/CsvSource.h"

#include <fstream>
#include <iterator>

#include "common/text/TextOperations.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// True when the line ends inside an open double quote. Quote bytes are
// looked for on character boundaries only: a Big5 trail byte may be 0x22.
bool EndsInsideQuote(const std::string& line) {
  bool quoted = false;
  for (std::size_t at = 0; at < line.size(); at += Big5CharSize(line, at))
    if (line[at] == '"') quoted = !quoted;
  return quoted;
}

}  // namespace

std::vector<std::string> SplitCsvText(const std::string& text, bool upperCase) {
  std::vector<std::string> lines;
  std::string line;
  bool quoted = false;
  bool pending = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = Big5CharSize(text, at);
    const char byte = text[at];
    pending = true;
    if (size > 1) {
      line.append(text, at, size);
    } else if (byte == '"') {
      quoted = !quoted;
      line += byte;
    } else if (byte == '\0') {
      line += ' ';
    } else if (byte == '\n' || (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
      if (byte == '\r') ++at;  // CR LF is one break
      if (quoted) {
        line += kCsvCellBreak;
      } else {
        lines.push_back(std::move(line));
        line.clear();
        pending = false;
      }
    } else {
      line += byte;
    }
    at += size;
  }
  if (pending) lines.push_back(std::move(line));
  ExpandTabs(lines);
  if (upperCase)
    for (std::string& each : lines) each = Big5UpperCase(each);
  return lines;
}

bool LoadSourceCSV(const std::string& fileName, std::vector<std::string>& lines, bool upperCase) {
  lines.clear();
  std::ifstream in(ToFsPath(fileName), std::ios::binary);
  if (!in) return false;
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  lines = SplitCsvText(text, upperCase);
  return true;
}

void JoinQuotedLines(std::vector<std::string>& lines, CsvExtraction* extraction) {
  for (std::size_t at = 0; at < lines.size(); ++at)
    while (at + 1 < lines.size() && EndsInsideQuote(lines[at])) {
      lines[at] += ' ' + lines[at + 1];
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    }
  if (extraction == nullptr) return;
  extraction->Value.clear();
  if (extraction->Mark.empty()) return;
  const std::string mark = extraction->UpperCase ? Big5UpperCase(extraction->Mark) : extraction->Mark;
  for (const std::string& line : lines) {
    const std::string seen = extraction->UpperCase ? Big5UpperCase(line) : line;
    const std::size_t found = Big5Find(seen, mark);
    if (found == std::string::npos) continue;
    std::string rest = line.substr(found + mark.size());
    bool started = false;
    for (std::size_t at = 0; at < rest.size(); at += Big5CharSize(rest, at)) {
      if (rest[at] == ',') {
        if (!started) {
          rest[at] = ' ';
          continue;
        }
        extraction->Value = extraction->Prefix + Trim(rest.substr(0, at));
        return;
      }
      if (rest[at] != ' ') started = true;
    }
    return;
  }
}

}  // namespace vyr
