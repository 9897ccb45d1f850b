// Loading an import source or a conversion table into lines: NUL bytes
// rewritten, UTF-8 with a byte-order mark and RTF turned into Big5 text,
// tabs expanded, upper case and CSV quotes on request.
#pragma once

#include <string>
#include <vector>

namespace vyr {

enum class SourceKind { Plain = 0, Rtf = 1, LineFeed = 2 };

// Fills lines from the file (an empty list when it cannot be read). With a
// UTF-8 byte-order mark the lines are converted to Big5 whatever the kind.
// Unless the kind is LineFeed, a result with a line over 1020 bytes is
// replaced by the file's plain lines. fromUtf8, when given, tells whether the
// lines were converted from UTF-8 (so no later step converts them again).
bool LoadSourceLines(const std::string& fileName, std::vector<std::string>& lines, bool upperCase,
                     bool rewriteNulBytes, bool unquote, SourceKind kind, bool* fromUtf8 = nullptr);

// The file with its NUL bytes turned into blanks, written back only when it
// held one. False when it could not be read or written.
bool ReplaceNullBytesInFile(const std::string& fileName);

// A UTF-8 text in Big5; a character Big5 lacks becomes "??", so it keeps the
// width of a Chinese character (a "?" of the source stays single).
std::string Utf8LineToBig5(const std::string& utf8);

// With convert set, every line goes from UTF-8 to Big5 (the first loses a
// byte-order mark); with a save name the lines are then saved there.
void ConvertUTF8Lines(bool convert, std::vector<std::string>& lines, const std::string& saveName);

// A file name of a conversion table taken beside the source: a name without
// a folder goes into the source's folder.
std::string BesideSource(const std::string& name, const std::string& sourceFile);

}  // namespace vyr
