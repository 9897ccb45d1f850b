// Item blocks of a body table: one declaration item spreads over a
// product-name heading, the item row and continuation rows, and a message
// needs one value per item. The locator finds the rows of the next item from
// the table's current row; the getters read a column over them. Rows whose
// first column F1 holds "-" are left out by the getters that say so.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/DXWorkSet.h"

namespace vyr {

class DataSet;

// Sets run.Block to the next block from the table's current row; First is
// -1 when a total row (T) or the end ends the blocks. An empty marker column
// means the invoice item-number column (role IV00).
void LocateItemBlock(DXWorkSet& run, DataSet& table, const std::string& markerColumn = {});

// The first non-empty trimmed value of column F<field> from the item row to
// the end of the block.
std::string GetBlockFieldValue(const DXWorkSet& run, DataSet& table, int field);
// The trimmed value of every row from the item row on (F1 not "-"), empty
// values too.
void GetBlockFieldValues(const DXWorkSet& run, DataSet& table, int field, std::vector<std::string>& list);
// The values of every row of the block (F1 not "-"), right-trimmed in line
// mode Y and trimmed otherwise; leading blank lines dropped on request while
// more than one remains, trailing blank lines dropped and, unless
// noTrailingBlank, one empty line put back in their place.
void GetBlockFieldLines(const DXWorkSet& run, DataSet& table, int field, std::vector<std::string>& list,
                        bool dropLeadingBlanks, bool noTrailingBlank);
// The block's values of the named column (else F<field>) joined into one text
// by the run's line-break mode: nothing between them in mode C, a line feed
// in mode Y when breaks are allowed, else a blank. A value that filled its
// column to the declared size without a blank was cut there, so the next row
// continues it directly.
std::string GetBlockFieldText(const DXWorkSet& run, DataSet& table, int field, const std::string& fieldName,
                              bool allowBreaks);

// True when the text, without every prefix, suffix and comma, reads as 0.
bool IsZeroNumberText(const std::string& text, const std::string& prefix, const std::string& suffix);
// A quantity text as the plain number the message sends: a "%" unit divides
// by 100, more decimals than asked for are cut (not rounded; -1 keeps them
// all); "0" for a zero quantity and empty for a text without a number.
std::string FormatNumberValue(const std::string& text, int decimals);

}  // namespace vyr
