// The statements of a conversion table that steer a whole import: the NEXT
// block naming the next pair of data file and conversion table, the
// empty-before-import switches and the unit map.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/dtx/ImportContext.h"

namespace vyr {

// Reads the NEXT block of the conversion table just run and replaces both
// names by the next pair; all five import switches are set on first, and the
// block's IMPORT statements may turn them off. A name the block leaves out is
// asked for with the open dialog. False when there is no block, a dialog is
// cancelled, a file of the pair is missing (shown as an error) or the pair
// was already run in this chain (shown as an error: the chain would not end).
bool ReadDTXHeader(ImportContext& context, std::string& dataFile, std::string& dtxFile);

// The YES/NO value from column 14 of an "::EMPTYDATA::" line sets the empty
// switch of the table letter.
void ReadEmptyDataSwitch(ImportContext& context, const std::string& line, char tableLetter);

// Fills the unit map from the first "::UNIT::" block; a block without its
// "::END::" line leaves the map empty.
void LoadDTXUnitMap(ImportContext& context, const std::vector<std::string>& lines);

// The lines of a conversion table as the readers scan them: tabs expanded,
// comment lines removed. False when the file cannot be read.
bool LoadDTXLines(const std::string& dtxFile, std::vector<std::string>& lines);

}  // namespace vyr
