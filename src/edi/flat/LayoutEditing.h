// What the layout editor decides about one row of EDIApp: the SEQ of a row
// inserted before another, and the posting of an edited or new row with the
// editor's refusals.
#pragma once

#include <string>

#include "edi/flat/EDILayout.h"

namespace vyr {

// The SEQ for a row inserted at the row (code, recName, seq) among the rows
// of the same message and record (steps of 10; renumbered first when
// needed); 10 for an empty record.
int ProposeLayoutSeq(const std::string& code, const std::string& recName, int seq);

enum class LayoutPost { Posted, Cancelled, NoAttribute, DuplicateKey };

// Writes the row: a row without EName and CName is dropped silently, one
// without Attribute is refused with "屬性必須先定義 !", a key already taken
// with "這個記錄名稱及序號的資料已經存在 !". original is the row's key before
// the edit (nullptr for a new row).
LayoutPost PostLayoutRow(const EDIAppRec& row, const EDIAppRec* original);

// Deletes the row after "確定要刪除這筆資料嗎 ?" is answered Yes.
bool DeleteLayoutRowAsked(const EDIAppRec& row);

}  // namespace vyr
