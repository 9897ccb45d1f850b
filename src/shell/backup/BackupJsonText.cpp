/*
 * Turns values into the text of backup file lines and takes such lines apart again. On the way
 * out, PrepareBackupText blanks, rejoins and escapes a string, and EncodeHexValue writes bytes as
 * digits. On the way in, UnescapeJSONLine has to run before TakeJSONToken, which cuts one token
 * after another off the same line. The Big5 walks step over trail bytes, since a trail byte can
 * have the value of a backslash. No state is kept between calls.
 */
#include "shell/backup/BackupJsonText.h"

#include <vector>

#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

std::string EscapeJSONText(std::string_view big5) {
  if (big5.find_first_of("\"/\\") == std::string_view::npos) return std::string(big5);
  std::string escaped;
  escaped.reserve(big5.size() + 8);
  for (std::size_t i = 0; i < big5.size(); ++i) {
    const char c = big5[i];
    // The two bytes A5 5C are one character; without this step its 5C would get a backslash of its
    // own and the character would be torn apart.
    if (IsBig5LeadByte(c) && i + 1 < big5.size()) {
      escaped += c;
      escaped += big5[++i];
      continue;
    }
    if (c == '"' || c == '/' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string UnescapeJSONLine(std::string_view line, bool big5Text) {
  std::string text;
  text.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (big5Text && IsBig5LeadByte(c) && i + 1 < line.size()) {
      text += c;
      text += line[++i];
      continue;
    }
    // A backslash that ends the line has nothing to escape and is kept.
    if (c != '\\' || i + 1 == line.size()) {
      text += c;
      continue;
    }
    switch (line[i + 1]) {
      case '"':
        text += "\"\"";
        ++i;
        break;
      case '/':
        text += '/';
        ++i;
        break;
      case '\\':
        text += '\\';
        ++i;
        break;
      case 'n':
        text += '\n';
        ++i;
        break;
      case 'r':
        text += '\r';
        ++i;
        break;
      // Only the backslash is copied here; the character after it goes through the next round as
      // ordinary text.
      default: text += c; break;
    }
  }
  return text;
}

std::optional<std::string> TakeJSONToken(std::string& line, char separator, bool nullMarker) {
  std::string token;
  bool inQuotes = false;
  std::size_t i = 0;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (IsBig5LeadByte(c)) {
      ++i;
      continue;
    }
    // A doubled quote flips the flag twice, so the walk is still inside the text after it. With a
    // comma as separator, "a,b", 5 gives the token a,b and leaves 5 in the line.
    if (c == '"')
      inQuotes = !inQuotes;
    else if (c == separator && !inQuotes)
      break;
  }
  if (i < line.size()) {
    token = Trim(std::string_view(line).substr(0, i));
    line = Trim(std::string_view(line).substr(i + 1));
  } else {
    token = Trim(line);
    line.clear();
  }

  if (token == "\"\"") return std::string();
  // Quoted text is tested before the null marker, so "null" in quotes stays a text of four
  // letters.
  if (token.size() >= 3 && token.front() == '"' && token.back() == '"')
    token = token.substr(1, token.size() - 2);
  else if (nullMarker && token == "null")
    return std::nullopt;
  return Big5ReplaceAll(token, "\"\"", "\"");
}

namespace {

// A line's control bytes become blanks, and so does a lead byte left without
// its trail byte at the line's end.
std::string BlankLine(std::string_view line) {
  std::string text(line);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsBig5LeadByte(text[i])) {
      if (i + 1 == text.size()) text[i] = ' ';
      ++i;
    } else if (static_cast<unsigned char>(text[i]) < 32) {
      text[i] = ' ';
    }
  }
  return text;
}

// CR LF, a lone CR and a lone LF each end a line, so a break at the very end yields a last empty
// line. The views point into the given text, which must outlive them.
std::vector<std::string_view> SplitJsonLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsBig5LeadByte(text[i])) {
      ++i;
      continue;
    }
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::string PrepareBackupText(std::string_view big5) {
  std::string text;
  // Without any CR LF the text counts as one line, and a lone CR or LF in it becomes a blank.
  if (big5.find("\r\n") != std::string_view::npos) {
    const std::vector<std::string_view> lines = SplitJsonLines(big5);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += "\r\n";
      text += BlankLine(lines[i]);
    }
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
  } else {
    text = BlankLine(big5);
  }
  // Escaping comes first; the other way round, the backslashes of the written \r\n would be
  // doubled. The lines a/b and c come out as a\/b\r\nc.
  return Big5ReplaceAll(EscapeJSONText(text), "\r\n", "\\r\\n");
}

std::string EncodeHexValue(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "Hex$";
  for (const char byte : bytes) {
    // A plain char can be negative from 80 hex upwards and would then index outside the digit
    // table.
    const auto value = static_cast<unsigned char>(byte);
    text += kDigits[value >> 4];
    text += kDigits[value & 0x0F];
  }
  return text;
}

std::string DecodeHexValue(std::string_view value) {
  if (!value.starts_with("Hex$")) return std::string(value);
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Lower-case digits are refused as well, so Hex$4a comes back as it is while Hex$4A gives one
    // byte.
    return -1;
  };
  std::string bytes;
  for (std::size_t i = 4; i + 1 < value.size(); i += 2) {
    const int high = digit(value[i]);
    const int low = digit(value[i + 1]);
    if (high < 0 || low < 0) return std::string(value);
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

}  // namespace vyr
