// Sorting the items of a body by a field ("欄位排序"): whole item groups
// move (an item with its continuation rows, a heading "B" with the first
// item under it), subtotal rows "S" are dropped, and the total block "T"
// with everything after it stays where it is.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class BodyEditor;
class DataSet;

// One group of rows and what it sorts by.
struct BodySortGroup {
  int FirstRow = 0;
  int LastRow = 0;
  bool Numeric = false;
  double Number = 0;
  std::string Text;  // a text key upper-cased; a carton range: its prefix
  // Sorting within description headings: the heading the group stands
  // under (empty before the first), whether it is the heading itself, and
  // the item number.
  std::string Heading;
  bool IsHeading = false;
  double ItemNo = 0;
};

// How the items are sorted: by the field alone, within their description
// headings ("B" rows), or within them and then by item number. The heading
// text is read from the group field (empty: PK02 of the packing list, IV03
// otherwise); a heading repeated further down can be dropped, its items
// joining the first one.
struct BodySortOptions {
  enum Kind { ByField = 1, WithinHeadings = 2, WithinHeadingsThenItemNo = 3 };
  int SortKind = ByField;
  std::string GroupField;
  bool DropRepeatedHeadings = false;
};

// The groups of the rows from first on, in row order; the walk deletes the
// subtotal rows it meets and stops before a "T" row or after lastRow
// (0: the end of the table). The groups cover firstRow .. the row before
// the "T" row (or lastRow) without a gap. A numeric field (attribute "R"
// or "m") sorts by the number read from the group's values; the carton
// field of a packing body by the range's prefix and first carton.
std::vector<BodySortGroup> CollectSortGroups(BodyEditor& editor, const std::string& sortField, int firstRow,
                                             int lastRow);

// The groups ordered by their key and, for equal keys, their first row; a
// descending sort is the ascending order reversed.
void OrderSortGroups(std::vector<BodySortGroup>& groups, bool ascending);

// The groups of the rows as headings and items under them: a heading is its
// "B" row with the rows without a mark after it, an item its marked row
// with its continuation rows. Subtotal rows are deleted as the walk meets
// them, and with dropRepeated so is a heading whose text an earlier one has.
std::vector<BodySortGroup> CollectHeadingSortGroups(BodyEditor& editor, const std::string& sortField,
                                                    const BodySortOptions& options, int firstRow,
                                                    int lastRow);
// Headings by their text (items before the first heading staying first),
// each heading before its items, the items by their key in the direction
// asked, then (kind 3) by item number, then by first row.
void OrderHeadingSortGroups(std::vector<BodySortGroup>& groups, bool ascending, bool byItemNo);

// The row block widened to whole items: its start moves up to the nearest
// row with a row mark, its end down to the row before the next row with a
// mark (the last row of the table when none follows). A block without any
// marked row keeps its end.
void WidenBlockToItems(BodyEditor& editor, int& start, int& end);

// Puts the rows first .. first + n - 1 into the order given (the row at
// first + k becomes the one that stood at oldRows[k]): a table in stored
// order swaps its order values, any other cursor has its values rewritten.
void ReorderBodyRows(DataSet& body, int first, const std::vector<int>& oldRows);

// The command: with a block marked the user chooses the block (Yes), all
// rows (OK) or nothing (Cancel). One batch update; the cursor ends on the
// first sorted row. The block sorted is marked again, widened; sorting all
// rows clears the mark. False when nothing was sorted (read-only file,
// cancelled, no field).
bool SortBodyRows(BodyEditor& editor, const std::string& sortField, bool ascending);
bool SortBodyRows(BodyEditor& editor, const std::string& sortField, bool ascending,
                  const BodySortOptions& options);

}  // namespace vyr
