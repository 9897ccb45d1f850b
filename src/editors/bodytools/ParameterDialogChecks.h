// The checks of the line-item commands' parameter dialogs: the value
// series, the carton renumbering, the search and the replacement. Each reads
// the texts the user typed and gives the message that keeps the dialog open
// (and the place of the bad edit), or an empty text when the values are taken.
#pragma once

#include <string>
#include <vector>

#include "editors/body/BodySearch.h"
#include "editors/body/ColumnToolDialogs.h"
#include "editors/body/ItemCommandDialogs.h"

namespace vyr {

// Start, end and step of a value series as numbers, checked in that order;
// badField 0, 1 or 2 names the first that is none. The identifier is taken
// trimmed.
struct SequenceEntryTexts {
  std::string IdCode, Start, End, Step;
};
std::string TakeFillSequence(FillSequenceDialog& dialog, const SequenceEntryTexts& texts, int& badField);

// The renumbering's starts as whole numbers: the first carton number, the
// restart of a new pattern (read only when that choice is on) and of "/NO"
// (likewise); badField 0, 1 or 2 names the edit refused.
struct RenumberTexts {
  std::string Start, RestartStart, NoStart;
};
std::string TakeRenumberStarts(RenumberCartonsDialog& dialog, const RenumberTexts& texts, int& badField);

// A search needs a text unless it goes on to the next hit.
std::string CheckSearchText(const std::string& text, bool next);

// The replacement: the tariff-code length (shortening scope) must be a whole
// number from 2 to 11; any other scope needs a search text. The length is
// taken into the request.
std::string TakeReplaceRequest(BodyReplaceRequest& request, const std::string& lengthText);
// The question asked before replacing with blanks; empty when the
// replacement text holds more than blanks.
std::string BlankReplacementQuestion(const std::string& replaceWith);

// The item range of the deletion dialog after leaving one of its edits, as
// the edits then read; checkRange is set when the item-range and heading
// boxes are to be ticked.
struct ItemRangeTexts {
  std::string From, To;
  bool CheckRange = false;
};
ItemRangeTexts AfterFromItemExit(const std::string& from, const std::string& to);
ItemRangeTexts AfterToItemExit(const std::string& from, const std::string& to);

// The fields of a body type as the deletion dialog lists them: the number
// right-aligned in three characters, a blank, the name; from the master
// form's CB22.
std::vector<std::string> BodyDeleteFieldItems(const std::string& bodyType);

}  // namespace vyr
