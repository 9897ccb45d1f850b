// The moves of the line-item editor that the keys reach: to the same
// column of the previous or next item, and the form list's search by the
// letters typed into it.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class DataSet;
struct FormListEntry;

// The row (1-based) of the previous (step -1) or next (step 1) item from
// fromRow: the nearest row whose row-mark field reads as a number above 0;
// 0 when there is none before the first or after the last row. The
// position stays.
int AdjacentItemRow(DataSet& body, const std::string& rowMarkField, int fromRow, int step);

// The form list's typed search: the index of the first listed form whose
// name begins with the text (ASCII letters in any case), -1 when none does.
int FormByNamePrefix(const std::vector<FormListEntry>& forms, const std::string& text);

}  // namespace vyr
