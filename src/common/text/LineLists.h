// Lists of text lines: filling one from a file or another list, joining memo
// texts, and splitting a one-line list into words as the sea-cargo readers do.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Adds the lines of the text file to the list; false when it cannot be read.
bool AddFileLinesTo(const std::string& fileName, std::vector<std::string>& list);
void AppendAllLines(std::vector<std::string>& target, const std::vector<std::string>& source);

// The memo without its trailing lines that are blank after trimming, followed
// by every line of the other memo; the text with CR LF after every line.
std::string AppendMemoLines(const std::string& memo, const std::string& otherMemo);
// The same on two lists; the trailing blank lines go only when asked. lines
// receives the result; the text is returned.
std::string AppendStringListLines(std::vector<std::string>& lines, const std::vector<std::string>& otherLines,
                                  bool dropTrailingBlanks);

// A list of exactly one line becomes the words of that line, each split
// further at the first character of the setting SeaCargoSplitCode that it
// holds, as long as the rest keeps at least four characters. Lists of any
// other length stay as they are.
void SplitSingleLineList(std::vector<std::string>& list);

}  // namespace vyr
