/*
 * Handles XML as lists of Big5 lines and finds tags by text search instead of a parser. A reply is
 * loaded, copied as read, brought to bare tag names and then searched row by row, each row
 * following its levels down to one value in Global.XMLWorkArea. The normalized list and the copy
 * must match line for line, because tags are found in the first and attributes taken from the
 * second. The file splitters go from bytes through an optional UTF-16 decoding to lines cut at tag
 * ends. The writing helpers share one test for forbidden bytes.
 */
#include "common/files/XmlText.h"

#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/text/FieldTexts.h"
#include "common/text/TextOperations.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

struct EntityPair {
  std::string Entity, Character;
};

const std::vector<EntityPair>& EntityTable() {
  // ConvertXMLEntities takes the first pairs by count, so the five standard entities must stay in
  // front.
  static const std::vector<EntityPair> table = {
      {"&amp;", "&"},  {"&lt;", "<"},      {"&gt;", ">"},      {"&apos;", "'"},      {"&quot;", "\""},
      {"&nbsp;", " "}, {"&#945;", "α"_b5}, {"&#946;", "β"_b5}, {"&#65289;", "）"_b5}};
  return table;
}

// Searches one line only; without a closing tag there, the content runs to the end of that line.
std::string TagContent(const std::string& line, const std::string& tag) {
  const std::string open = "<" + tag + ">";
  const std::size_t at = Big5Find(line, open);
  if (at == std::string::npos) return {};
  const std::size_t from = at + open.size();
  const std::size_t close = Big5Find(line, "</" + tag + ">", from);
  return Trim(close == std::string::npos ? line.substr(from) : line.substr(from, close - from));
}

std::string AttributeValue(const std::string& line, const std::string& attribute) {
  // Positions found in the upper-cased copy are applied to the original line, so upper-casing must
  // not move any byte. The value is cut from the original and keeps its case.
  const std::string upper = UpperCaseOutsideQuotes(line);
  const std::size_t at = Big5Find(upper, Big5UpperCase(attribute));
  if (at == std::string::npos) return {};
  const std::size_t first = upper.find('"', at);
  if (first == std::string::npos) return {};
  const std::size_t second = upper.find('"', first + 1);
  if (second == std::string::npos) return {};
  return line.substr(first + 1, second - first - 1);
}

const std::string& LevelText(const TXMLWorkArea& row, int level) {
  switch (level) {
    case 1: return row.Level1;
    case 2: return row.Level2;
    case 3: return row.Level3;
    default: return row.Level4;
  }
}

// Reads one row by its levels. Every step either goes one level deeper or
// moves on to a later line, so a malformed reply always comes to an end.
void ReadRow(TXMLWorkArea& row, const std::vector<std::string>& normalized,
             const std::vector<std::string>& asRead) {
  // The row's Value is set only once its last level is found; on any other way out it keeps what
  // it held.
  int level = 1;
  std::size_t from = 0;
  while (level >= 1 && level <= 4) {
    std::string tag = LevelText(row, level);
    // A level such as "ITEM[A1]" asks for a tag ITEM whose content is A1, and "ITEM<id>" takes the
    // attribute id. The selector is tested only above the last level, the attribute used only on
    // the last.
    std::string selector, attribute;
    const std::size_t sOpen = tag.find('['), sClose = tag.find(']');
    if (sOpen != std::string::npos && sClose != std::string::npos && sOpen < sClose) {
      selector = tag.substr(sOpen + 1, sClose - sOpen - 1);
      tag = tag.substr(0, sOpen);
    }
    const std::size_t aOpen = tag.find('<'), aClose = tag.find('>');
    if (aOpen != std::string::npos && aClose != std::string::npos && aOpen < aClose) {
      attribute = tag.substr(aOpen + 1, aClose - aOpen - 1);
      tag = tag.substr(0, aOpen);
    }
    const std::string open = "<" + tag + ">";
    std::size_t line = from;
    while (line < normalized.size() && Big5Find(normalized[line], open) == std::string::npos) ++line;
    if (line >= normalized.size()) return;
    if (level >= row.LevelCount) {
      row.Value = attribute.empty() ? TagContent(normalized[line], tag)
                                    : (line < asRead.size() ? AttributeValue(asRead[line], attribute) : "");
      return;
    }
    // On level 1 there is no parent to return to: level drops to 0 and the loop ends without a
    // value.
    if (!selector.empty() && TagContent(normalized[line], tag) != selector) {
      // The next group of the parent tag, after this one.
      --level;
      from = line + 1;
      continue;
    }
    ++level;
    // The child tag may stand on the same line as its parent, so the search does not step past it.
    from = line;
  }
}

// The text cut after every ">", a non-empty rest as the last line.
std::vector<std::string> LinesAtTagEnds(const std::string& text) {
  // A ">" is below 0x40 and never a Big5 trail byte, so a plain find is enough. "<A>1</A>" gives
  // "<A>" and "1</A>".
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t gt = text.find('>'); gt != std::string::npos; gt = text.find('>', start)) {
    lines.push_back(text.substr(start, gt + 1 - start));
    start = gt + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// UTF-16 code units decoded to Big5; byte-order marks skipped, a lone last
// byte ignored.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
    const char16_t unit =
        bigEndian ? static_cast<char16_t>(b0 << 8 | b1) : static_cast<char16_t>(b1 << 8 | b0);
    if (unit != 0xFEFF) units.push_back(unit);
  }
  return Utf16ToBig5(units);
}

bool SaveLines(const std::vector<std::string>& lines, const std::string& target) {
  std::string error;
  return SaveTextLines(lines, target, error);
}

}  // namespace

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed, and Chinese
// characters would count as control bytes.
bool IsXmlForbiddenByte(char c) {
  return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n';
}

}  // namespace

std::string XmlAllowedText(std::string_view text) {
  // Control bytes are never part of a Chinese character, so each is replaced
  // on its own.
  std::string out(text);
  for (char& c : out)
    if (IsXmlForbiddenByte(c)) c = ' ';
  return out;
}

std::size_t FindXmlForbiddenByte(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at)
    if (IsXmlForbiddenByte(text[at])) return at;
  return std::string_view::npos;
}

// Adds each entity's length less the one byte it replaces: "a<b" is 3 + 3 = 6, the size of
// "a&lt;b". Forbidden bytes become one blank and add nothing. Must be kept in step with
// AppendEscapedXmlText.
std::size_t EscapedXmlTextSize(std::string_view text) {
  std::size_t size = text.size();
  for (const char c : text) {
    switch (c) {
      case '&': size += 4; break;
      case '<':
      case '>': size += 3; break;
      case '\'':
      case '"': size += 5; break;
      default: break;
    }
  }
  return size;
}

// The text must not be a view into out, since appending can move the bytes it points at.
void AppendEscapedXmlText(std::string& out, std::string_view text) {
  // The escaped characters are all below 0x40, so none is a Big5 trail byte.
  // The plain runs between them are copied whole.
  std::size_t plain = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const char* entity = nullptr;
    switch (c) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '\'': entity = "&apos;"; break;
      case '"': entity = "&quot;"; break;
      default:
        if (!IsXmlForbiddenByte(c)) continue;
        entity = " ";
        break;
    }
    out.append(text.data() + plain, at - plain);
    out += entity;
    plain = at + 1;
  }
  out.append(text.data() + plain, text.size() - plain);
}

std::string EscapeXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscapedXmlText(out, text);
  return out;
}

// "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends after "a]]" and the second starts
// with ">b", so a parser reads the same text back.
std::string CDataContent(std::string_view text) {
  // "]" may be the trail byte of a Chinese character: only a "]]>" that
  // starts on a character boundary ends the section.
  return Big5ReplaceAll(XmlAllowedText(text), "]]>", "]]]]><![CDATA[>");
}

void ConvertXMLEntities(std::string& text, int mode, int pairs) {
  // Only the inside is converted: "<!A&B>" becomes "<!A&amp;B>".
  if (mode == 2 && text.size() >= 3 && text.starts_with("<!") && text.ends_with(">")) {
    std::string inner = text.substr(2, text.size() - 3);
    ConvertXMLEntities(inner, mode, pairs);
    text = "<!" + inner + ">";
    return;
  }
  const auto& table = EntityTable();
  const int count = std::min<int>(pairs, static_cast<int>(table.size()));
  if (mode == 1) {
    // One pass, so that a decoded "&" never starts a second entity: "&amp;lt;"
    // is the text "&lt;", not "<".
    std::string decoded;
    decoded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
      const EntityPair* found = nullptr;
      if (text[at] == '&') {
        for (int i = 0; i < count && !found; ++i) {
          const EntityPair& pair = table[static_cast<std::size_t>(i)];
          if (text.compare(at, pair.Entity.size(), pair.Entity) == 0) found = &pair;
        }
      }
      if (found) {
        decoded += found->Character;
        at += found->Entity.size();
      } else {
        const std::size_t size = Big5CharSize(text, at);
        decoded.append(text, at, size);
        at += size;
      }
    }
    text = std::move(decoded);
    return;
  }
  // Each pair runs over the result of the one before, so "&" has to come first. If "<" came
  // earlier, its "&lt;" would turn into "&amp;lt;".
  for (int i = 0; i < count; ++i) {
    const EntityPair& pair = table[static_cast<std::size_t>(i)];
    text = mode == 1 ? Big5ReplaceAll(text, pair.Entity, pair.Character)
                     : Big5ReplaceAll(text, pair.Character, pair.Entity);
  }
}

// Both strings are cut at the same place, so positions in the upper-cased copy stay good for the
// result. The search goes on from the cut and misses a match that starts before it: removing "ab"
// from "AABB" leaves "AB".
std::string DeleteAllOccurrences(const std::string& text, const std::string& part) {
  if (part.empty()) return text;
  std::string result = text;
  std::string upper = Big5UpperCase(result);
  const std::string needle = Big5UpperCase(part);
  for (std::size_t at = Big5Find(upper, needle); at != std::string::npos; at = Big5Find(upper, needle, at)) {
    result.erase(at, needle.size());
    upper.erase(at, needle.size());
  }
  return Trim(result);
}

// The rest is inserted before the line is shortened, and the next round splits it further.
// "<A><B>1</B></A>" first gives "<A>" and "<B>1</B></A>", then "<B>1</B>" and "</A>".
void SplitAdjacentTags(std::vector<std::string>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::size_t at = list[i].find("><");
    if (at == std::string::npos) continue;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list[i].substr(at + 1));
    list[i].resize(at + 1);
  }
}

// An empty separator counts as not found. In that case the source is emptied, so a caller cutting
// piece by piece until nothing is left comes to an end.
std::string CutTextAtSeparator(std::string& source, const std::string& separator, bool trim) {
  const std::size_t at = separator.empty() ? std::string::npos : Big5Find(source, separator);
  if (at == std::string::npos) {
    std::string whole = Trim(source);
    source.clear();
    return whole;
  }
  std::string head = source.substr(0, at);
  source = source.substr(at + separator.size());
  if (trim) {
    head = Trim(head);
    source = Trim(source);
  }
  return head;
}

void JoinOpenTagLines(std::vector<std::string>& list) {
  std::size_t i = 0;
  while (i < list.size()) {
    // Complete tags are erased from a copy, so that a "<" left over without any ">" marks an open
    // tag.
    std::string copy = list[i];
    for (std::size_t lt = copy.find('<'); lt != std::string::npos; lt = copy.find('<')) {
      const std::size_t gt = copy.find('>', lt);
      if (gt == std::string::npos) break;
      copy.erase(lt, gt - lt + 1);
    }
    if (copy.find('<') != std::string::npos && copy.find('>') == std::string::npos && i + 1 < list.size()) {
      // The index stays put after a join, so a tag spread over three or more lines is gathered
      // completely.
      list[i] += " " + list[i + 1];
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      continue;
    }
    ++i;
  }
}

void NormalizeXMLTags(std::vector<std::string>& list) {
  static const std::string kLeft = "&left;", kRight = "&right;";
  for (std::string& raw : list) {
    std::string line = Trim(raw);
    // Each round simplifies the first tag a little, and a bare name is set between placeholders so
    // that the next find passes it. "<ns:Reply id="1">" becomes "<Reply id="1">", then "<Reply>",
    // then a finished REPLY.
    for (std::size_t lt = line.find('<'); lt != std::string::npos; lt = line.find('<')) {
      const std::size_t gt = line.find('>', lt);
      if (gt == std::string::npos) break;
      std::string tag = line.substr(lt, gt - lt + 1);
      const std::size_t blank = tag.find(' '), colon = tag.find(':');
      // A blank before the colon means that the colon belongs to an attribute, not to a name
      // prefix, so the tag is cut at the blank.
      if (blank != std::string::npos && colon != std::string::npos && blank < colon) {
        tag = tag.substr(0, blank) + ">";
      } else if (colon != std::string::npos) {
        const std::size_t nameStart = tag.starts_with("</") ? 2 : 1;
        tag = tag.substr(0, nameStart) + tag.substr(colon + 1);
      } else if (blank != std::string::npos) {
        tag = tag.substr(0, blank) + ">";
      } else {
        tag = kLeft + Big5UpperCase(tag.substr(1, tag.size() - 2)) + kRight;
      }
      line.replace(lt, gt - lt + 1, tag);
    }
    raw = Big5ReplaceAll(Big5ReplaceAll(line, kLeft, "<"), kRight, ">");
  }
}

// Row 0 only names the root tag; if no line holds it, the values stay untouched. The root is
// sought without its ">". An exception ends the reading, and rows already read keep their values.
void ReadXMLAppValues(const std::vector<std::string>& normalized, const std::vector<std::string>& asRead) {
  auto& rows = Global.XMLWorkArea;
  if (rows.size() < 2) return;
  const std::string root = "<" + rows[0].Level1;
  bool found = false;
  for (const std::string& line : normalized) found = found || Big5Find(line, root) != std::string::npos;
  if (!found) return;
  try {
    for (std::size_t r = 1; r < rows.size(); ++r) ReadRow(rows[r], normalized, asRead);
  } catch (const std::exception&) {
    ShowMessageBox("可能 XMLApp 資料庫有錯 !"_b5, mtWarning, mbOK);
  }
}

void LoadXMLAppFile(const std::string& fileName) {
  // Cleared before loading, so an unreadable file leaves empty values instead of those of the
  // previous reply.
  for (TXMLWorkArea& row : Global.XMLWorkArea) row.Value.clear();
  std::vector<std::string> lines;
  if (!LoadTextLines(fileName, lines)) return;
  ExpandTabs(lines);
  // Must be copied before NormalizeXMLTags, which drops the attributes ReadRow needs, and after
  // ExpandTabs, so both lists start from the same lines.
  const std::vector<std::string> asRead = lines;
  NormalizeXMLTags(lines);
  ReadXMLAppValues(lines, asRead);
}

bool SplitXMLFileByTags(const std::string& source, const std::string& target, bool force16) {
  if (!LocalFileExists(source)) return false;
  std::string bytes;
  // A source that exists but cannot be read still replaces the target, with an empty list.
  if (!ReadWholeFile(source, bytes)) {
    SaveLines({}, target);
    return false;
  }
  const bool marked = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                      static_cast<unsigned char>(bytes[1]) == 0xFE;
  const bool wide = marked || force16;
  const std::string text = wide ? DecodeUtf16(bytes, false) : bytes;
  SaveLines(LinesAtTagEnds(text), target);
  return wide;
}

bool SplitUnicodeXMLFileByTags(const std::string& source, const std::string& target) {
  if (!LocalFileExists(source)) return false;
  std::string bytes;
  if (!ReadWholeFile(source, bytes)) {
    SaveLines({}, target);
    return true;
  }
  // Only FE FF selects big-endian; a source without a mark is read as little-endian.
  const bool bigEndian = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
                         static_cast<unsigned char>(bytes[1]) == 0xFF;
  SaveLines(LinesAtTagEnds(DecodeUtf16(bytes, bigEndian)), target);
  return true;
}

}  // namespace vyr
