#include "exchange/import/sheet/CsvSource.h"

#include <fstream>
#include <iterator>

#include "common/files/PathParts.h"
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

// Lines ending at CR LF, a bare CR or a bare LF.
std::vector<std::string> PlainLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  bool pending = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char byte = text[at];
    pending = true;
    if (byte == '\r' || byte == '\n') {
      if (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
      lines.push_back(std::move(line));
      line.clear();
      pending = false;
    } else {
      line += byte == '\0' ? ' ' : byte;
    }
  }
  if (pending) lines.push_back(std::move(line));
  return lines;
}

// A file with LF line ends: a line feed inside double quotes breaks its
// cell, outside them it ends the line.
std::vector<std::string> LinesOfLineFeedText(const std::string& text) {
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
    } else if (byte == '\n') {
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
  return lines;
}

}  // namespace

std::vector<std::string> SplitCsvText(const std::string& textIn, bool upperCase, bool csvFile) {
  std::vector<std::string> lines;
  if (!csvFile) {
    lines = PlainLines(textIn);
  } else if (textIn.find("\r\n") == std::string::npos) {
    lines = LinesOfLineFeedText(textIn);
  } else {
    // Lines end at CR LF; a bare line feed is a break inside a cell (CR, LF
    // and ESC are below 0x40, never the second byte of a Big5 character).
    std::string text = textIn;
    for (std::size_t at = 0; at < text.size(); ++at)
      if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) text[at] = kCsvCellBreak;
    lines = PlainLines(text);
  }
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
  lines = SplitCsvText(text, upperCase, Big5UpperCase(ExtractFileExt(fileName)) == ".CSV");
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
