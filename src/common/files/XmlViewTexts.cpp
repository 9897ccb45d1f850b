/*
 * Turns raw bytes into readable text and lays out XML lines by their nesting. The byte converters
 * stand alone, while the loader fills a line list of the kind that the indenter rewrites in place.
 * Nothing is kept between calls.
 */
#include "common/files/XmlViewTexts.h"

#include <fstream>
#include <iterator>

#include "common/text/Big5Text.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

void AppendUnitAsUtf8(std::string& out, unsigned unit) {
  if (unit < 0x80) {
    out += static_cast<char>(unit);
  } else if (unit < 0x800) {
    out += static_cast<char>(0xC0 | (unit >> 6));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    // Three bytes carry 4, 6 and 6 bits: 0x4E2D becomes E4 B8 AD.
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

}  // namespace

std::string BytesToHexText(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned char, because a negative value would index outside kDigits.
  for (unsigned char byte : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  return out;
}

std::string Utf16ToUtf8Text(std::string_view bytes, bool bigEndian) {
  std::string out;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned first = static_cast<unsigned char>(bytes[i]);
    const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
    const unsigned unit = bigEndian ? first << 8 | second : second << 8 | first;
    // 0xFFFE is the byte-order mark read in the wrong order, so it is dropped as well.
    if (unit == 0xFEFF || unit == 0xFFFE) continue;
    AppendUnitAsUtf8(out, unit);
  }
  return out;
}

bool LoadLinesKeepLoneLF(const std::string& fileName, std::vector<std::string>& lines) {
  lines.clear();
  std::ifstream file(ToFsPath(fileName), std::ios::binary);
  if (!file) return false;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      lines.push_back(std::move(line));
      line.clear();
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      // Only CR ends a line here; an LF without a CR before it stays in the line as ESC (0x1B).
      line += c == '\n' ? '\x1B' : c;
    }
  }
  return true;
}

void IndentXmlLines(std::vector<std::string>& lines, bool indent, bool fromUtf8) {
  int depth = 0;
  int continuationColumn = 0;
  bool inComment = false;
  bool converting = fromUtf8;
  for (std::string& line : lines) {
    std::string text = line;
    if (converting) {
      std::string converted = Utf8ToBig5(line);
      if (converted.find("???") != std::string::npos)
        converting = false;
      else
        text = std::move(converted);
    }
    if (!indent) {
      line = std::move(text);
      continue;
    }
    const std::string trimmed = Trim(text);
    // A closing tag steps back before it is written, so it lines up with its opening tag: "<A>",
    // "<B>1</B>", "</A>" land in columns 0, 4 and 0.
    if (trimmed.starts_with("</")) {
      depth -= 4;
      line = SpaceString(depth) + trimmed;
      continue;
    }
    if (trimmed.find("<?") != std::string::npos) {
      line = SpaceString(depth) + trimmed;
      continue;
    }
    if (inComment) {
      line = SpaceString(depth + 5) + trimmed;
    } else if (!trimmed.starts_with("<")) {
      line = SpaceString(continuationColumn) + TrimRight(text);
    } else {
      line = SpaceString(depth) + trimmed;
      const std::size_t close = trimmed.find('>');
      // Text lines that follow start right after the first ">": "<A>x" at depth 4 gives column 4 +
      // 3 = 7.
      continuationColumn = depth + static_cast<int>(close == std::string::npos ? trimmed.size() : close + 1);
    }
    // Set after the line is placed, so a comment's first line sits at the normal depth and later
    // ones 5 further in. The flag is cleared last, so the line with "-->" does not change the
    // depth either.
    if (trimmed.starts_with("<!-")) inComment = true;
    if (!inComment) {
      const bool closes = trimmed.find("</") != std::string::npos;
      if (closes && !trimmed.starts_with("<"))
        depth -= 4;
      else if (!closes && trimmed.starts_with("<"))
        depth += 4;
    }
    if (trimmed.find("-->") != std::string::npos) inComment = false;
  }
}

}  // namespace vyr
