// The SEQ column of the definition tables that keep their rows in a
// user-chosen order (export formats, EDI layouts, designer and index lists):
// 10, 20, 30 ... in row order, a row inserted between two others taking a
// value between its neighbours, and the table renumbered in steps of 10 when
// there is no room.
#pragma once

#include <string>
#include <vector>

#include "platform/db/DataSet.h"

namespace vyr {

class Table;

// Gives the rows of the cursor (its filter or range, its order) the values
// 10, 20, 30 ... in their present order. Posting failures reach the caller.
void RenumberSeq(DataSet& table);

// The SEQ of a row to be inserted before the current row: its SEQ - 5, or
// SEQ + 10 at the last row (10 in an empty cursor). A cursor whose values are
// not all multiples of 10 is renumbered first. The cursor stays on its row;
// its scroll, edit and post events are detached meanwhile.
int GetInsertSeqHere(DataSet& table);

// The same; the layer's record numbers hold in both modes, so the row is kept
// by its record number and keyValues are not needed to find it again.
int GetInsertSeqAt(DataSet& table, const std::vector<Variant>& keyValues);

// The same within the rows filterText selects (values from data as :name
// params; an empty text leaves the filter alone): the row is found in the filtered rows by keyFields
// ("A;B") and keyValues, and the table is back on it, with its own filter,
// afterwards. Computed in both modes.
int GetInsertSeqAtKey(Table& table, const std::string& filterText, const std::string& keyFields,
                      const std::vector<Variant>& keyValues, const FilterParams& filterParams = {});

// Walks an open cursor of the shared mode to its end and back to the first
// row, so that every row has been read; nothing in the local mode.
void FetchAllRecords(DataSet& dataset);

}  // namespace vyr
