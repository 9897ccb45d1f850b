// Writing imported values into the work tables of the data file being built:
// header fields of Entry, and the tidying passes over a body table after an
// import (values moved to their item's row, an item aligned to its first row,
// continuation rows marked and re-flowed), and tariff-code completion.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

// The text of a field of the current row; empty when the field is missing or
// cannot be read.
std::string ImportCellText(DataSet& table, const std::string& name);
// Sets a field of the row being edited; a missing field or a value the
// column refuses is passed over.
void SetImportCell(DataSet& table, const std::string& name, const std::string& text);

// Posts the row being edited and moves to the row a value for the column
// goes into: that row when its cell is empty, else the last row when its
// cell is empty, else a new row appended (and posted).
void MoveToRowWithEmptyCell(DataSet& table, const std::string& column);

// Writes a header field's lines (trailing blank lines dropped): replace sets
// them, otherwise they go below the lines already there. The declaration
// number field gets its two-line spaced form. An entry number of 0 or below
// is refused (false); so is a row that cannot be posted (its edit cancelled).
bool SetEntryFieldLines(DataSet& entry, int entryNo, std::vector<std::string> lines, bool replace);
bool SetEntryFieldText(DataSet& entry, int entryNo, const std::string& text, bool replace);

// Moves the current row's value of the field up to the nearest row at or
// above whose key field holds an item number above 0 (the value is lost when
// there is none); the current row is left in edit mode.
void MoveFieldToItemRow(DataSet& table, const std::string& keyField, const std::string& field);

// Aligns the item that starts at topRow (1-based) to its first row: each
// column empty on the first row gets its values moved up, and emptied rows
// at the end are deleted. The item runs to the last row, or to the row before
// it when includeLastRow is off.
void AlignItemRowsToTop(DataSet& table, int topRow, bool includeLastRow);

// The tariff code without blanks, dots and dashes, completed from the main
// database's CCCode when exactly 10 characters remain, in the printed form.
std::string CompleteCCCode(const std::string& code);

// The prefixes of a comma list (quotes honoured), as MarkRowsByPrefix and
// mode 99 of MergeContinuationRows read them.
std::vector<std::string> ParsePrefixList(const std::string& list);

// Marks with "x" in F1 every row without an item number whose field begins
// with one of the prefixes; the first row becomes current.
void MarkRowsByPrefix(DataSet& table, const std::string& field, const std::vector<std::string>& prefixes);

// Re-flows the field's text over each group of rows (a group starts at every
// row with a mark in F1): mode 1 the whole group, 2 without its first row, 3
// without its first and last rows, 99 without its first row when that row's
// field begins with one of the prefixes. Lines beyond the group's rows go
// into rows inserted inside the group. Marked rows left empty are deleted.
void MergeContinuationRows(DataSet& table, int mode, const std::string& field,
                           const std::vector<std::string>& prefixes);

// The rows of the folder's body tables that saving the data file would drop,
// as "table:item number" (datafile::ListRowsTheSaveDrops): every row of a
// table whose only data column is the item number, and the rows at a table's
// end that hold nothing but an item number. Rows without an item number are
// not listed.
std::vector<std::string> FindRowsTheSaveDrops(const std::string& workFolder);

struct ImportContext;

// Runs readPair on the pair and on every pair the NEXT chains name after it,
// then lists the rows the data-file save would drop in the context.
void RunImportChain(
    ImportContext& context, std::string dataFile, std::string dtxFile,
    const std::function<void(const std::string& dataFile, const std::string& dtxFile)>& readPair);

}  // namespace vyr
