// Small routines of the line-item editor and its tools: the item mask of an
// item-range text, the layout letter of the body forms and the empty rows put
// between the items of a body table.
#pragma once

#include <string>

#include "platform/db/DataSet.h"

namespace vyr {

// Reads an item-range text such as "1-5,7,9(remark)" into a mask whose n-th
// byte (from 1) is "*" when item n is chosen and a blank otherwise, as long as
// the highest item chosen; count is the number of "*". A range whose end is
// below its start chooses only its start; pieces that are no numbers, item
// numbers below 1 and numbers above kMaxItemNumber are skipped.
inline constexpr int kMaxItemNumber = 99999;
void ParseItemRanges(const std::string& text, int& count, std::string& mask);

// The letter that chooses the column layouts of the body forms: with the
// setting EditBodyFixForm the form's letter in lower case ("f" with
// DefaultShowFOC), otherwise the open file's import/export type.
std::string GetBodyFormKind(const std::string& ieType, const std::string& formLetter);

// Inserts count empty rows before each new item (a number above 1 in
// fieldName), before each "B" heading row and before the "T" total block;
// never before the first item nor between a heading row and the item after
// it. The walk ends at the "T" row. Rows that cannot be posted are dropped.
void InsertRowsBetweenItems(DataSet& table, int count, const std::string& fieldName);

}  // namespace vyr
