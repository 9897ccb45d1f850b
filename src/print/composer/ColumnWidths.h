// Column widths measured over a form's print data, and the counts with which
// grouped lines are split over pages and columns without tearing a group.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class FormTemplates;
class PrintData;
class ItemWriters;

// Fills each field definition's print width in characters, its form field's
// attribute and adjust code, and the longest printed length over all rows
// and over total and subtotal rows.
void MeasureBodyColumnWidths(FormTemplates& templates, PrintData& data);

// The smallest x (mm) at which a body field's text starts, counting the
// empty head of right-aligned and centred columns.
double ComputeBodyTextLeft(FormTemplates& templates, PrintData& data, ItemWriters& writers);

// Group starts: ascending first lines of the groups, then the line count.
// How many lines from s to print when n fit, without tearing a group; with
// keep and an empty body a group taller than the room is split.
int CountFittingLines(const std::vector<int>& starts, bool keep, int n, int total, int s, int groups,
                      bool bodyEmpty);
// The tallest of the next k groups from line s.
int CountColumnLines(const std::vector<int>& starts, int total, int k, int s, int groups);
// Rows per column for spreading lines from c over n columns in `rows` rows
// (and, when they do not all fit, in rows + extraRows).
int CountEntryLinesToPlace(int lineCount, const std::vector<int>& starts, int rows, int n, int c, int groups,
                           int extraRows);

}  // namespace vyr
