// Processing switches and body formula steps the open data file suspends,
// the copying of header values into the items for body formula #9, the check
// of required header fields, and the master form's form classes and blocks.
// The master-form tables (CB20, CB21, CB22, CB23, CB25) lie in
// Global.WorkMainPath, the data file's CB22D and Item in Global.WorkDataPath.
#pragma once

#include <string>
#include <vector>

#include "platform/db/FilterText.h"

namespace vyr {

// The master form's switch state (FM02 ...), but false when the data file
// suspends the code (Global.SuspendFormular).
bool IsFormulaActive(bool switchOn, const std::string& code);

// True when the data file suspends body formula step "#" + step
// (Global.SuspendBody).
bool IsBodyStepSuspended(int step);

// Writes value into fieldName of every item row (item number an integer or
// "N") when the item-number field's formula runs step #9 and is not
// suspended for this data file. Fails quietly.
void SetItemFieldForFormulaMode(const std::string& fieldName, const std::string& value);

// Adds a message for every required entry of form formNo that is empty and,
// with checkMode above 10, for every value missing from its look-up table.
// True when nothing is missing.
bool CheckRequiredEntryFields(std::vector<std::string>& messages, int checkMode, int formNo);

// The distinct form classes of CB20 in order, after "全部" when withAll is
// set. condition is an optional "Where ..." line written by the program
// itself, never by a user; its values are bound from params (a Boolean
// column compares with a bound true, as the engines store it).
void ListFormClasses(std::vector<std::string>& lines, bool withAll, const std::string& condition = {},
                     const FilterParams& params = {});

// The Memo lines of block blockName in CB25; false when there is no such block.
bool ReadBlockMemo(const std::string& blockName, std::vector<std::string>& lines);

// The hint added to "沒有貨品明細資料 !" for the trade-facilitation messages
// X101, X201, X301, X303, X401; empty for other kinds.
std::string ETradeItemNoHint(const std::string& messageKind, const std::string& lineBreak);

// The vehicle import approval number (role EZ81) of the work data file with
// "-" + number joined to its next-to-last word, for numbered copies.
std::string InsertNumberIntoHeaderText(int number);

}  // namespace vyr
