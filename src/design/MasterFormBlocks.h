// The blocks of a master form (table CB25: BlockName, Memo, Note): the
// normalisation of a memo before it is stored, the names in key order, and
// storing and deleting one block.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// A memo with a tab has every tab replaced by blanks up to the next 8-column
// stop and every line cut after its last visible character, each line then
// ending in CR LF. A memo without a tab comes back as typed.
std::string ExpandBlockTabs(const std::string& memo);

enum class BlockPostResult { Stored, NameMissing, Duplicate };

// Stores a block in the folder's CB25: a new one when original is empty,
// else the block named original, renamed when name differs. The memo is
// normalised first (ExpandBlockTabs). An empty name gives "區塊名稱必須先命名 !"
// and a name another block has gives "此筆資料的名稱重複 !"; both store
// nothing, so the caller keeps the row in edit.
BlockPostResult PostBlock(const std::string& folder, const std::string& original, const std::string& name,
                          const std::string& memo, const std::string& note);

// Removes the block of that name, if there is one.
void DeleteBlock(const std::string& folder, const std::string& name);

}  // namespace vyr
