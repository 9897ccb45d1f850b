/*
 * Joins lists of lines and splits a one-line list into words. AppendMemoLines goes through
 * AppendStringListLines, which like AddFileLinesTo adds its lines with AppendAllLines.
 * SplitSingleLineList cuts at blanks first and then lets SplitWord divide each word by the
 * characters in Global.SeaCargoSplitCode.
 */
#include "common/text/LineLists.h"

#include "common/Global.h"
#include "common/files/TextFiles.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

void DropTrailingBlankLines(std::vector<std::string>& lines) {
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
}

void SplitWord(const std::string& word, const std::string& separators, std::vector<std::string>& out) {
  std::string separator;
  // The order of the separators decides: the first one found in the word is the only one used.
  // With "/,", the word "ABCD1/EFGH2,X" gives "ABCD1" and "EFGH2,X".
  for (std::size_t i = 0; i < separators.size(); i += Big5CharSize(separators, i)) {
    const std::string candidate = separators.substr(i, Big5CharSize(separators, i));
    if (Big5Find(word, candidate) != std::string::npos) {
      separator = candidate;
      break;
    }
  }
  if (separator.empty()) {
    out.push_back(word);
    return;
  }
  std::string rest = word;
  while (true) {
    const std::size_t at = Big5Find(rest, separator);
    if (at == std::string::npos) {
      out.push_back(rest);
      return;
    }
    const std::string after = Trim(std::string_view(rest).substr(at + separator.size()));
    // A tail under four bytes stays attached: "ABCD/12" remains one word.
    if (after.size() < 4) {
      out.push_back(rest);
      return;
    }
    out.push_back(Trim(std::string_view(rest).substr(0, at)));
    rest = after;
  }
}

}  // namespace

bool AddFileLinesTo(const std::string& fileName, std::vector<std::string>& list) {
  // Read into a list of its own, so nothing is appended when loading fails.
  std::vector<std::string> lines;
  if (!LoadTextLines(fileName, lines)) return false;
  AppendAllLines(list, lines);
  return true;
}

void AppendAllLines(std::vector<std::string>& target, const std::vector<std::string>& source) {
  target.insert(target.end(), source.begin(), source.end());
}

std::string AppendMemoLines(const std::string& memo, const std::string& otherMemo) {
  std::vector<std::string> lines = SplitTextLines(memo);
  return AppendStringListLines(lines, SplitTextLines(otherMemo), true);
}

// Changes lines itself as well as returning the joined text.
std::string AppendStringListLines(std::vector<std::string>& lines, const std::vector<std::string>& otherLines,
                                  bool dropTrailingBlanks) {
  if (dropTrailingBlanks) DropTrailingBlankLines(lines);
  AppendAllLines(lines, otherLines);
  return JoinTextLines(lines);
}

void SplitSingleLineList(std::vector<std::string>& list) {
  // A list with several lines, or none, is left as it is.
  if (list.size() != 1) return;
  const std::string line = list.front();
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t blank = line.find(' ', start);
    if (blank == std::string::npos) blank = line.size();
    const std::string word = Trim(std::string_view(line).substr(start, blank - start));
    if (!word.empty()) SplitWord(word, Global.SeaCargoSplitCode, words);
    start = blank + 1;
  }
  // A line holding only blanks yields no words and leaves the list empty.
  list = std::move(words);
}

}  // namespace vyr
