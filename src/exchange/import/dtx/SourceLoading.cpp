/*
 * Loads a text file and brings it to one form, Big5 lines without tabs, whatever it was stored as.
 * The bytes are read once and the leading mark picks the UTF-8 or RTF route before the requested
 * kind decides the rest. A length check may then throw the converted result away, and the clean-up
 * of tabs, case and quotes runs last on whichever lines remain.
 */
#include "exchange/import/dtx/SourceLoading.h"

#include <algorithm>

#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/RetryLineReaders.h"
#include "common/files/TextFiles.h"
#include "common/text/TextOperations.h"
#include "exchange/import/dtx/RtfText.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t kLongestConvertedLine = 1020;

}  // namespace

bool ReplaceNullBytesInFile(const std::string& fileName) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  if (bytes.find('\0') == std::string::npos) return true;
  std::replace(bytes.begin(), bytes.end(), '\0', ' ');
  return WriteFileAtomically(fileName, bytes).Ok;
}

std::string Utf8LineToBig5(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char32_t code : Utf8ToCodePoints(utf8)) {
    // ASCII is passed on before the lookup, so a "?" of the text is not mistaken below for a
    // character without a Big5 form.
    if (code < 0x80) {
      out += static_cast<char>(code);
      continue;
    }
    const std::string big5 = CodePointsToBig5(std::u32string_view(&code, 1));
    out += big5 == "?" ? std::string("??") : big5;
  }
  return out;
}

void ConvertUTF8Lines(bool convert, std::vector<std::string>& lines, const std::string& saveName) {
  if (!convert) return;
  // The mark has to go before the conversion, which would treat its three bytes as a character of
  // the text.
  if (!lines.empty() && std::string_view(lines[0]).starts_with(kUtf8Mark))
    lines[0].erase(0, kUtf8Mark.size());
  for (std::string& line : lines) line = Utf8LineToBig5(line);
  if (!saveName.empty()) SaveStringsWithPrompt(lines, saveName);
}

bool LoadSourceLines(const std::string& fileName, std::vector<std::string>& lines, bool upperCase,
                     bool rewriteNulBytes, bool unquote, SourceKind kind, bool* fromUtf8) {
  lines.clear();
  bool converted = false;
  // Runs before the read below, so the bytes loaded are the rewritten ones. Its result is not
  // used: a file that could not be rewritten is still loaded.
  if (rewriteNulBytes) ReplaceNullBytesInFile(fileName);
  std::string bytes;
  const bool readable = LocalFileExists(fileName) && ReadWholeFile(fileName, bytes);
  if (readable && std::string_view(bytes).starts_with(kUtf8Mark)) {
    lines = SplitTextLines(std::string_view(bytes).substr(kUtf8Mark.size()));
    for (std::string& line : lines) line = Utf8LineToBig5(line);
    converted = true;
  } else if (kind == SourceKind::Rtf && std::string_view(bytes).starts_with("{\\rtf")) {
    // Plain text loads into the rich-edit control as it stands.
    lines = RtfToTextLines(bytes);
  } else if (kind == SourceKind::LineFeed) {
    // This kind is loaded by its own reader; the bytes read above served to look for the UTF-8
    // mark.
    LoadTextLinesRetry(fileName, lines);
  } else if (readable) {
    lines = SplitTextLines(bytes);
  }
  // Text the conversions were not made for (very long lines) is taken as it
  // stands in the file.
  if (readable && kind != SourceKind::LineFeed &&
      std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.size() > kLongestConvertedLine || line.find('\n') != std::string::npos;
      })) {
    // The whole conversion is given up, not just the long line, so the raw bytes come back with
    // any mark or RTF code in them.
    lines = SplitTextLines(bytes);
    converted = false;
  }
  if (fromUtf8) *fromUtf8 = converted;
  // Comes after the length check, so blanks put in for tabs cannot push a line over the limit.
  ExpandTabs(lines);
  for (std::string& line : lines) {
    if (upperCase) line = Big5UpperCase(line);
    if (unquote) {
      line = TrimRight(line);
      // The size test keeps a lone quote from counting as both ends. A line "a ""b"" c" becomes a
      // "b" c; leading blanks are not trimmed, so a quote behind them leaves the line as it is.
      if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
        line = Big5ReplaceAll(std::string_view(line).substr(1, line.size() - 2), "\"\"", "\"");
    }
  }
  return true;
}

std::string BesideSource(const std::string& name, const std::string& sourceFile) {
  // Only a leading path delimiter marks a full path; a name with a relative folder is also put
  // below the source's folder.
  if (name.empty() || name.front() == kPathDelim) return name;
  return AddPathBackslash(FolderOfPath(sourceFile)) + name;
}

}  // namespace vyr
