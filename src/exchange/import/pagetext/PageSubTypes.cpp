// The two sub-types of the page-layout reader: a Tolmar printout re-laid out
// into fixed columns, and an XML template filled from the open data file,
// each written to a temporary text that the conversion table then reads.
#include <stdexcept>

#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "exchange/import/dtx/SourceLoading.h"
#include "exchange/import/pagetext/PageTextReader.h"
#include "formats/xmlmessage/XmlMessageWriter.h"
#include "platform/db/DbError.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Where the first of the tokens (in list order) stands in text from `from`
// on; without tokens the Tolmar quantity code "200" is looked for.
std::size_t FindFirstTolmarToken(const std::string& text, const std::vector<std::string>& tokens,
                                 std::size_t from) {
  if (tokens.empty()) return text.find("200", from);
  for (const std::string& token : tokens) {
    const std::size_t at = text.find(token, from);
    if (at != std::string::npos) return at;
  }
  return std::string::npos;
}

// The first word of text, cut off with the blanks after it.
std::string CutTolmarWord(std::string& text) {
  const std::size_t blank = text.find(' ');
  std::string word = text.substr(0, blank);
  text = blank == std::string::npos ? std::string() : TrimLeft(text.substr(blank));
  return word;
}

std::string CutTolmarPiece(std::string& text, std::size_t length) {
  std::string piece = TrimRight(text.substr(0, length));
  text = length >= text.size() ? std::string() : TrimLeft(text.substr(length));
  return piece;
}

// The part number keeps its last two characters apart: "ABCDEFG12" reads
// "ABCDEFG 12".
std::string SplitTolmarPartNo(const std::string& word) {
  if (word.size() < 9) return word;
  if (word.size() == 9) return word.substr(0, 7) + ' ' + word.substr(7);
  return word.substr(0, word.size() - 2) + ' ' + word.substr(word.size() - 2);
}

bool HasTolmarBracket(const std::string& text) {
  return (text.size() > 7 && text[7] == '(') || (text.size() > 8 && text[8] == '(');
}

// The code runs to the first blank that follows more than three dashes or
// that is not followed by a dash or another blank; at most 18 characters.
std::size_t TolmarCodeLength(const std::string& text) {
  int dashes = 0;
  std::size_t i = 0;
  for (; i < text.size() && i < 18; ++i) {
    if (text[i] == '-') ++dashes;
    if (text[i] != ' ') continue;
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (dashes > 3 || (next != '-' && next != ' ')) break;
  }
  return i;
}

std::string LayOutTolmarLine(std::string line, const std::vector<std::string>& secondTokens) {
  std::string code = "360";
  const std::size_t at = line.size() > 30 ? FindFirstTolmarToken(line, secondTokens, 30) : std::string::npos;
  if (at != std::string::npos) {
    const std::string head = line.substr(0, std::min(line.size(), at + 9));
    std::string rest = at + 9 < line.size() ? Trim(line.substr(at + 9)) : std::string();
    code = rest.substr(0, 5);
    if (!HasTolmarBracket(rest)) {
      std::string tail = rest;
      const std::string word = CutTolmarWord(tail);
      rest = SplitTolmarPartNo(word) + (tail.empty() ? "" : " " + tail);
    }
    line = head + ' ' + rest;
  }
  std::string text = Trim(line);
  std::vector<std::pair<std::string, std::size_t>> fields;
  fields.emplace_back(CutTolmarWord(text), 20);
  fields.emplace_back(CutTolmarPiece(text, TolmarCodeLength(text)), 20);
  const std::size_t token = FindFirstTolmarToken(text, secondTokens, 0);
  fields.emplace_back(CutTolmarPiece(text, token == std::string::npos ? text.size() : token), 60);
  const std::size_t codeAt = code.empty() ? std::string::npos : text.find(code);
  fields.emplace_back(codeAt == std::string::npos ? std::string() : CutTolmarPiece(text, codeAt), 20);
  fields.emplace_back(HasTolmarBracket(text) ? CutTolmarPiece(text, 20) : CutTolmarWord(text), 20);
  fields.emplace_back(text.size() > 2 && text[2] != ' ' ? CutTolmarPiece(text, 2) : CutTolmarWord(text), 20);
  std::string next = text;
  const std::string word = CutTolmarWord(next);
  if (word == "-") {
    fields.emplace_back(" ", 20);
    text = next;
  } else if (word.size() < 8) {
    fields.emplace_back("", 20);
  } else {
    fields.emplace_back(word, 20);
    text = next;
  }
  while (!text.empty()) fields.emplace_back(CutTolmarWord(text), 20);
  std::string joined;
  for (auto& [value, width] : fields) {
    joined += value;
    if (value.size() < width) joined.append(width - value.size(), ' ');
  }
  return Trim(joined);
}

}  // namespace

std::vector<std::string> LayOutTolmarLines(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& firstTokens,
                                           const std::vector<std::string>& secondTokens) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.size() < 7 || line.compare(0, 7, "       ") != 0) continue;
    for (const std::string& token : firstTokens) {
      if (line.compare(7, token.size(), token) != 0) continue;
      out.push_back(LayOutTolmarLine(line, secondTokens));
      break;
    }
  }
  return out;
}

std::string PageTextReader::PrepareSubTypeText(const std::string& sourceFile, std::string& tempFile) {
  const std::string subType = Big5UpperCase(options_.SubType);
  if (subType != "TOLMAR" && subType != "XML") return sourceFile;
  tempFile = options_.TempFile.empty() ? sourceFile + "$$$" : BesideSource(options_.TempFile, sourceFile);
  if (subType == "TOLMAR") {
    std::vector<std::string> lines;
    LoadSourceLines(sourceFile, lines, false, false, false, SourceKind::Plain);
    const std::vector<std::string> laidOut =
        LayOutTolmarLines(lines, options_.FirstTokens, options_.SecondTokens);
    if (!laidOut.empty()) SaveStringsWithPrompt(laidOut, tempFile);
  } else {
    // The source is an XML-writing conversion table; the message it makes
    // from the open data file, indented by four, is the text to read.
    if (BeginDTXXMLWrite()) {
      try {
        WriteDTXXMLFile(sourceFile, tempFile, "All", 4, false);
      } catch (const DbError&) {
      } catch (const std::runtime_error&) {
      }
    }
    EndDTXXMLWrite();
  }
  return LocalFileExists(tempFile) ? tempFile : sourceFile;
}

}  // namespace vyr
