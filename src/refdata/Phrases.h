// The symbol and phrase picker's lists: the shared phrase file Phrase.TXT
// (written with its defaults when missing), its sections as tabs, and the
// fixed table of Big5 extension characters.
#pragma once

#include <string>
#include <vector>

namespace vyr {

struct PhraseTab {
  std::string Caption;
  std::vector<std::string> Items;
};

struct PhraseLists {
  std::vector<std::string> Symbols;  // the first tab: lines of one character before any section
  std::vector<std::string> Phrases;  // longer lines before any section
  std::vector<PhraseTab> Tabs;       // one per section line, in file order
};

// The content written when the file is missing: 35 symbols, 20 phrases and
// the eight default sections (each line through LocalizeWording).
std::vector<std::string> DefaultPhraseLines();
// The eight default sections as stored: a "[[caption]]" line, then one
// symbol a line (376 lines).
std::vector<std::string> DefaultSymbolSections();
// The 487 extension characters, two Big5 bytes each, in the table's order.
std::vector<std::string> Big5ExtensionCharacters();

// A line holding "[[" and, later, "]]": the caption between them.
bool IsPhraseSectionLine(const std::string& line, std::string* caption = nullptr);
// The lines of the file distributed: before the first section a line of at
// most 2 bytes is a symbol, a longer one a phrase.
PhraseLists DistributePhraseLines(const std::vector<std::string>& lines);

// Loads the phrase file: writes the defaults when it is missing; in
// mainland mode converts a Big5 file to GB2312 once; appends the default
// sections to a file without any. False (lists empty) when the file is
// still missing or cannot be read; a failure to save the changes is ignored.
bool LoadPhraseFile(const std::string& fileName, bool mainland, PhraseLists& lists);

// The picked text as the owner receives it: at most 254 bytes, cut on a
// character boundary.
std::string PickedPhraseText(const std::string& text);

// The columns of a symbol list as wide as width pixels at a font size:
// width / 20 at size 12, width / 30 at size 20, else width / (size x 1.667
// rounded), at least one.
int SymbolColumnCount(int width, int fontSize);
// The symbol lists' share of a picker height pixels high: a third, at least 105.
int SymbolPanelHeight(int height);

}  // namespace vyr
