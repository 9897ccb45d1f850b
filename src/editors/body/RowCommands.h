// Rows and cells of the line-item editor's body: blank rows inserted and
// rows deleted at the current row, and the cells of one column inserted or
// removed with the rest of the column moving down or up, to the end of the
// table or within the item. The marked block follows the rows.
#pragma once

#include <string>

namespace vyr {

class BodyEditor;
class DataSet;

// How far a column moves: to the table end, or only within the item.
enum class CellShift { ToTableEnd = 1, WithinItem = 2 };

// count blank rows before the current row, which stays on the first of them.
// Every field of the current row is blank.
bool IsBlankRow(DataSet& body);

void InsertRows(BodyEditor& editor, int count);
// The current row and the count - 1 after it.
void DeleteRows(BodyEditor& editor, int count);
// count empty cells of the field at the current row; the column below moves
// down (new rows at the table end, or before the next item).
void InsertFieldCells(BodyEditor& editor, int count, CellShift mode, const std::string& field);
// count cells of the field removed at the current row; the column below
// moves up (within the item: up to the next item, whose cells stay).
void DeleteFieldCells(BodyEditor& editor, int count, CellShift mode, const std::string& field);

// A blank row posted at the end of the table as a row of its own: the
// table's events, which take a blank row the grid appended back out, do not
// see it.
void AppendBlankRow(DataSet& body);

// The block moves up for a deleted row above it and shrinks for one inside
// it; a block whose rows are all gone is unmarked.
void ShiftBlockOnDelete(BodyEditor& editor, int row);

}  // namespace vyr
