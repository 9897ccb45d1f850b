// Preparing work tables before forms are composed into pages or written as
// XML: a further data file loaded into a work folder of its own, the paired
// line-item columns joined block by block, heading blocks gathered up into
// their first row, and the print-item blocks of the master form's CB25.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

class Table;

// Empties the folder of its table files, builds fresh work tables in it and
// reads the data file into them, leaving the data file in the editors alone.
// The reader's result; failures are reported only by it.
bool LoadDBDToWorkFolder(const std::string& dataFile, const std::string& workFolder);

// The body field the field map gives a trade-facilitation key ("X301275"),
// as LoadETradeFieldNumbers cached it; empty when the map does not name it.
std::string ETradeFieldName(std::string_view key);

// The two body fields of the paired description columns (the fields the field
// map gives the keys X401265 and X401270, "F" and a number); empty when the
// map does not name them.
std::string FirstPairedField();
std::string SecondPairedField();

// Joins fieldName's column onto its partner column, block by block (a block
// runs from one row with a mark in markField to the next; a "T" mark ends the
// walk). Within a block the partner column's texts, then fieldName's texts,
// each without trailing empty entries, are written down the partner column
// from the block's first row; entries beyond the block's rows go into new rows
// inserted after it. fieldName's own column stays as it was. A fieldName that
// is neither paired field changes nothing; a row that cannot be written is
// skipped. The table is opened when it is not.
void MergePairedFieldInBlocks(Table& table, const std::string& markField, const std::string& fieldName);

// Gathers the values of each heading block ("B" rows, or a first row without
// a number) up into its first row with AlignRecordFields and empties the "B"
// marks; "S" rows are passed over and a "T" mark ends the walk. With
// deleteTrailing, a heading with no item after it is deleted together with
// every row after it, and a table with neither heading nor item is emptied.
// The table is opened for the walk and closed afterwards.
void AlignBodyBlocksToTop(Table& table, const std::string& markField, bool deleteTrailing);

// The block mode of a print item: 0 for "{}", 1 for "{-}", 2 for "{v}" (the
// first found of them, tried in that order, is removed from itemText), 3 for
// none. lines gets the item text without trailing blanks as its one line
// (none when empty); when the text names a block between "{" and "}" that
// CB25 of the loaded master form (WorkMainPath) holds, lines gets that
// block's memo lines instead, without trailing blank lines.
int LoadCB25Block(std::string& itemText, std::vector<std::string>& lines);

}  // namespace vyr
