/*
 * Loads a text file of symbols and phrases into picker lists and computes the picker's dimensions.
 * Loading treats the file as one vector of lines: it is seeded if absent, read, converted or
 * extended where needed, saved back, and finally distributed from memory. Loading and distribution
 * use the same section test, so they agree on what opens a tab.
 */
#include "refdata/Phrases.h"

#include <algorithm>
#include <cmath>

#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

// Searches with Big5Find because the bytes of "[" and "]" can also be the second byte of a Big5
// character. In "a[[Units]]b" open is 1 and close is 8, so five characters from position 3 give
// "Units".
bool IsPhraseSectionLine(const std::string& line, std::string* caption) {
  const std::size_t open = Big5Find(line, "[[");
  if (open == std::string::npos) return false;
  const std::size_t close = Big5Find(line, "]]", open + 2);
  if (close == std::string::npos) return false;
  if (caption) *caption = line.substr(open + 2, close - open - 2);
  return true;
}

PhraseLists DistributePhraseLines(const std::vector<std::string>& lines) {
  PhraseLists lists;
  for (const std::string& line : lines) {
    std::string caption;
    if (IsPhraseSectionLine(line, &caption))
      lists.Tabs.push_back({caption, {}});
    else if (!lists.Tabs.empty())
      lists.Tabs.back().Items.push_back(line);
    else if (line.size() > 2)
      lists.Phrases.push_back(line);
    else
      lists.Symbols.push_back(line);
  }
  return lists;
}

bool LoadPhraseFile(const std::string& fileName, bool mainland, PhraseLists& lists) {
  lists = {};
  std::string error;
  if (!LocalFileExists(fileName)) SaveTextLines(DefaultPhraseLines(), fileName, error);
  std::vector<std::string> lines;
  if (!LoadTextLines(fileName, lines)) return false;
  bool changed = false;
  if (mainland) {
    // A Big5 file in mainland mode is converted once; a converted file no
    // longer holds the Big5 caption and is left alone.
    const std::string big5Caption = "[[特殊符號]]"_b5;
    bool big5 = false;
    for (const std::string& line : lines) big5 = big5 || Big5Find(line, big5Caption) != std::string::npos;
    if (big5) {
      for (std::string& line : lines) line = Big5ToGb2312(line);
      changed = true;
    }
  }
  bool sections = false;
  for (const std::string& line : lines) sections = sections || IsPhraseSectionLine(line);
  if (!sections) {
    for (std::string& line : DefaultSymbolSections()) lines.push_back(std::move(line));
    changed = true;
  }
  if (changed) SaveTextLines(lines, fileName, error);
  // Built from the lines in memory, so the lists are complete even if the save failed.
  lists = DistributePhraseLines(lines);
  return true;
}

std::string PickedPhraseText(const std::string& text) { return std::string(Big5SafeHead(text, 254)); }

int SymbolColumnCount(int width, int fontSize) {
  int cell = 20;
  // Size 16 gives a cell of 27 pixels, so a width of 270 holds 10 columns. The lower bound of 1
  // keeps the division valid for size 0.
  if (fontSize == 20)
    cell = 30;
  else if (fontSize != 12)
    cell = std::max(1, static_cast<int>(std::lround(fontSize * 1.667)));
  return std::max(1, width / cell);
}

int SymbolPanelHeight(int height) { return std::max(105, height / 3); }

}  // namespace vyr
