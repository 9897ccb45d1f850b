// The choices of the header editor's list and search dialogs, and the height
// its entry list takes in a form of a given height.
#pragma once

#include <string>

namespace vyr {

enum class EntryChoiceDialog { Switch, SortAndSearch, SearchData };

// What a dialog hands back: 0 to 3 a list mode, 4 a jump (the text typed),
// -1 a search from the start and -2 the next hit (the search text).
struct EntryChoice {
  int Code = 4;
  std::string Text;
};

// OK of a dialog over what was typed: the jump text, the search text and
// "search next". False when the dialog stays open; the warning was shown.
bool DecideEntryChoiceOk(EntryChoiceDialog dialog, const std::string& jumpText, const std::string& searchText,
                         bool searchNext, EntryChoice& choice);

// The height of the part above the memo: the form's height less what the
// memo, its labels and the title take at that size.
int RightTopPanelHeight(int formHeight);

}  // namespace vyr
