// Sorting the items of a body: the groups of rows, their keys and the new
// order written into the table in one batch.
#include "editors/body/BodySort.h"

#include <algorithm>
#include <tuple>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/declaration/CartonRanges.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "editors/body/BlockMark.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RowCommands.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Trimmed and in upper case, so that "b " compares equal to "B"; a table without the mark field
// reads as unmarked.
std::string OwnRowMark(DataSet& body, const std::string& markField) {
  Field* mark = body.FindField(markField);
  return mark == nullptr ? std::string() : Big5UpperCase(Trim(mark->AsString()));
}

// The row's mark as the sort reads it. With UseOneBigBMark a row without a
// mark of its own belongs to the heading or subtotal above it and counts as
// such; below an item it stays a row of that item's group, which must not
// fall apart into groups of one row.
std::string SortRowMark(DataSet& body, const std::string& markField) {
  std::string own = OwnRowMark(body, markField);
  if (!own.empty() || !Global.UseOneBigBMark) return own;
  std::string inherited = Big5UpperCase(GetInheritedFieldValue(body, markField));
  return inherited == "B" || inherited == "S" || inherited == "T" ? inherited : std::string();
}

// Looks at the row's own mark, not an inherited one. The cursor stays on the row tested, so
// callers must position it again themselves.
bool RowHasMark(DataSet& body, const std::string& markField, int row) {
  body.SetRecNo(row);
  return !OwnRowMark(body, markField).empty();
}

// The group's key from the sort field's values of its rows joined.
void SetSortGroupKey(BodySortGroup& group, const std::string& text, bool numeric, bool carton) {
  // A carton range is ordered by the text parsed out of it and then by its first carton number;
  // the last carton plays no part.
  if (carton) {
    int first = 0, lastCarton = 0;
    std::string suffix;
    ParseCartonRange(text, first, lastCarton, group.Text, suffix);
    group.Numeric = true;
    group.Number = first;
  } else if (numeric) {
    // Text stays empty for a number, so that all groups tie on it and Number decides: 9 comes
    // before 10, which a comparison as text would turn round. The prefix and suffix are dropped.
    std::string prefix, suffix;
    group.Numeric = true;
    SplitNumberText(text, prefix, group.Number, suffix);
  } else {
    group.Text = Big5UpperCase(text);
  }
}

// Before the first heading sorts first, whichever the direction.
int CompareHeadings(const std::string& a, const std::string& b, bool ascending) {
  if (a == b) return 0;
  if (a.empty() || b.empty()) return a.empty() ? -1 : 1;
  return (a < b) == ascending ? -1 : 1;
}

// Blank rows at the end carry no mark and would otherwise be taken into the last group and travel
// with it into the middle of the body. The loop ends at the first row with content or when the
// table is empty.
void DropTrailingBlankSortRows(DataSet& body) {
  while (!body.IsEmpty()) {
    body.Last();
    if (!IsBlankRow(body)) return;
    body.Delete();
  }
}

}  // namespace

// Cuts the rows into adjoining groups that are moved as a whole, without gaps between them; a
// lastRow of 0 or less means up to the end. The body itself changes during the walk, because
// subtotal rows are deleted.
std::vector<BodySortGroup> CollectSortGroups(BodyEditor& editor, const std::string& sortField, int firstRow,
                                             int lastRow) {
  std::vector<BodySortGroup> groups;
  DataSet& body = editor.DataTable();
  Field* field = body.FindField(sortField);
  if (field == nullptr) return groups;
  const std::string attribute = editor.LoadFieldAttributes(sortField).Attribute;
  const bool numeric = attribute == "R" || attribute == "m";
  const bool carton = editor.CurBodyType() == "P" && sortField == Global.Roles.BodyField("PK01");
  const std::string& markField = editor.RowMarkField();

  BodySortGroup group;
  std::string text;
  // headingOnly is true while the open group holds nothing but heading rows. It decides whether
  // the next marked row joins the group or starts a new one.
  bool open = false, headingOnly = false;
  auto close = [&](int last) {
    group.LastRow = last;
    SetSortGroupKey(group, text, numeric, carton);
    groups.push_back(group);
  };
  auto start = [&](int row) {
    group = BodySortGroup{};
    group.FirstRow = row;
    text.clear();
  };
  int row = firstRow;
  // Both limits are read anew on each turn, since deleting a subtotal shortens the table and the
  // range.
  while (row <= body.RecordCount() && (lastRow <= 0 || row <= lastRow)) {
    body.SetRecNo(row);
    const std::string mark = SortRowMark(body, markField);
    if (mark == "S") {
      // The row number is not advanced after a deletion, because the next row slides into its
      // place: once row 4 is gone, the former row 5 is row 4.
      body.Delete();
      if (lastRow > 0) --lastRow;
      continue;
    }
    // The total and everything below it stay where they are.
    if (mark == "T") break;
    if (!open) {
      open = true;
      headingOnly = mark == "B";
      start(row);
    } else if (mark == "B") {
      // Headings that follow each other share one group; a heading after an item closes that
      // item's group. Rows marked B, 1, none, 2, B, 3 give the groups 1-3, 4-4 and 5-6.
      if (!headingOnly) {
        close(row - 1);
        start(row);
      }
      headingOnly = true;
    } else if (!mark.empty()) {
      // The first item under a heading stays in the heading's group.
      if (!headingOnly) {
        close(row - 1);
        start(row);
      }
      headingOnly = false;
    }
    // Heading rows add nothing to the key, so a group that opens with a heading is ordered by its
    // item's values.
    if (mark != "B") text += field->AsString();
    ++row;
  }
  // However the loop ended, row is one past the last row taken in.
  if (open) close(row - 1);
  return groups;
}

void OrderSortGroups(std::vector<BodySortGroup>& groups, bool ascending) {
  std::sort(groups.begin(), groups.end(), [](const BodySortGroup& a, const BodySortGroup& b) {
    // FirstRow is unique and breaks every tie, so groups with equal keys have a fixed order
    // although std::sort is not stable.
    return std::tie(a.Text, a.Number, a.FirstRow) < std::tie(b.Text, b.Number, b.FirstRow);
  });
  // Reversing also turns the groups with equal keys round: in descending order the lower one in
  // the table comes first.
  if (!ascending) std::reverse(groups.begin(), groups.end());
}

// Unlike CollectSortGroups, a heading forms a group of its own here, and each item group records
// the heading it stands under, so that OrderHeadingSortGroups can sort items without taking them
// out of their heading. Subtotals are deleted on the way and a total ends the walk.
std::vector<BodySortGroup> CollectHeadingSortGroups(BodyEditor& editor, const std::string& sortField,
                                                    const BodySortOptions& options, int firstRow,
                                                    int lastRow) {
  std::vector<BodySortGroup> groups;
  DataSet& body = editor.DataTable();
  Field* field = body.FindField(sortField);
  std::string groupName = options.GroupField;
  if (groupName.empty()) groupName = Global.Roles.BodyField(editor.CurBodyType() == "P" ? "PK02" : "IV03");
  Field* headingField = body.FindField(groupName);
  Field* itemField = body.FindField(editor.RowMarkField());
  if (field == nullptr) return groups;
  const std::string attribute = editor.LoadFieldAttributes(sortField).Attribute;
  const bool numeric = attribute == "R" || attribute == "m";
  const bool carton = editor.CurBodyType() == "P" && sortField == Global.Roles.BodyField("PK01");
  const std::string& markField = editor.RowMarkField();

  std::vector<std::string> headingsSeen;
  std::string heading, text;
  BodySortGroup group;
  bool open = false;
  auto close = [&](int last) {
    if (!open) return;
    group.LastRow = last;
    if (group.IsHeading) {
      // A heading's text is complete only when its group closes. It then stays in force for the
      // item groups that follow; items before the first heading keep an empty one.
      group.Heading = heading = Big5UpperCase(Trim(text));
    } else {
      group.Heading = heading;
      SetSortGroupKey(group, text, numeric, carton);
    }
    groups.push_back(group);
    open = false;
  };
  // A repeated heading goes with its rows once its text is known.
  auto dropRepeatedHeading = [&](int& row) {
    if (!options.DropRepeatedHeadings || groups.empty() || !groups.back().IsHeading) return;
    // A copy, because pop_back below destroys the element while its row numbers are still needed.
    const BodySortGroup last = groups.back();
    const bool seen = std::find(headingsSeen.begin(), headingsSeen.end(), last.Heading) != headingsSeen.end();
    // This may run only once for each closed heading; a second check would find its text in the
    // list and delete it as a repeat.
    if (!seen) {
      headingsSeen.push_back(last.Heading);
      return;
    }
    groups.pop_back();
    // Deleting from the bottom up keeps the numbers of the rows still to be deleted valid. The
    // items below keep their Heading text and so join the first heading of that text when sorted.
    for (int r = last.LastRow; r >= last.FirstRow; --r) {
      body.SetRecNo(r);
      body.Delete();
    }
    const int removed = last.LastRow - last.FirstRow + 1;
    // The walk's position and limit move up with the rows: dropping rows 5-6 turns row 7 into 5
    // and a limit of 20 into 18.
    row -= removed;
    if (lastRow > 0) lastRow -= removed;
  };
  int row = firstRow;
  while (row <= body.RecordCount() && (lastRow <= 0 || row <= lastRow)) {
    body.SetRecNo(row);
    const std::string mark = SortRowMark(body, markField);
    if (mark == "S") {
      body.Delete();
      if (lastRow > 0) --lastRow;
      continue;
    }
    if (mark == "T") break;
    if (!open || !mark.empty()) {
      close(row - 1);
      dropRepeatedHeading(row);
      // Dropping a heading moves the cursor and renumbers the current row; the mark read above
      // still belongs to it.
      body.SetRecNo(row);
      group = BodySortGroup{};
      group.FirstRow = row;
      group.IsHeading = mark == "B";
      if (!group.IsHeading && itemField != nullptr) {
        std::string prefix, suffix;
        SplitNumberText(Trim(itemField->AsString()), prefix, group.ItemNo, suffix);
      }
      text.clear();
      open = true;
    }
    if (group.IsHeading) {
      if (headingField != nullptr) text += headingField->AsString();
    } else {
      text += field->AsString();
    }
    ++row;
  }
  // The last group has no marked row after it to close it, and if it is a heading it still has to
  // be checked as a repeat.
  close(row - 1);
  dropRepeatedHeading(row);
  return groups;
}

void OrderHeadingSortGroups(std::vector<BodySortGroup>& groups, bool ascending, bool byItemNo) {
  std::sort(groups.begin(), groups.end(), [&](const BodySortGroup& a, const BodySortGroup& b) {
    // The heading decides first, which keeps every item with its heading's text.
    if (const int heading = CompareHeadings(a.Heading, b.Heading, ascending); heading != 0)
      return heading < 0;
    // Under equal heading text the heading's own rows come before the items, in either direction.
    if (a.IsHeading != b.IsHeading) return a.IsHeading;
    if (std::tie(a.Text, a.Number) != std::tie(b.Text, b.Number))
      return (std::tie(a.Text, a.Number) < std::tie(b.Text, b.Number)) == ascending;
    // The direction applies to headings and keys only; item numbers and, last, the old positions
    // break ties in ascending order.
    if (byItemNo && a.ItemNo != b.ItemNo) return a.ItemNo < b.ItemNo;
    return a.FirstRow < b.FirstRow;
  });
}

// A sort must not tear an item apart, so the start moves up to the nearest marked row and the end
// down to the row before the next one. With marks on rows 2, 5 and 8 a block 3-6 becomes 2-7. The
// cursor is left on the last row tested.
void WidenBlockToItems(BodyEditor& editor, int& start, int& end) {
  DataSet& body = editor.DataTable();
  const std::string& markField = editor.RowMarkField();
  const int rows = body.RecordCount();
  end = std::min(end, rows);
  int up = start;
  while (up >= 1 && !RowHasMark(body, markField, up)) --up;
  if (up >= 1) start = up;
  bool anyMark = false;
  for (int row = start; row <= end && !anyMark; ++row) anyMark = RowHasMark(body, markField, row);
  // Without a mark in the block there is no item to complete, and the end stays as it is, clipped
  // to the table.
  if (!anyMark) return;
  // The last item keeps its continuation rows, also at the end of the table.
  int down = end + 1;
  while (down <= rows && !RowHasMark(body, markField, down)) ++down;
  end = down - 1;
}

// oldRows[k] is the present number of the row that goes to first + k. The list must hold each
// number of the range exactly once, since the copy below uses it as an index.
void ReorderBodyRows(DataSet& body, int first, const std::vector<int>& oldRows) {
  // The table is asked to reorder its rows itself; another kind of data set, or a refusal, leads
  // to the copy field by field.
  if (auto* table = dynamic_cast<Table*>(&body); table != nullptr && table->ReorderRows(first, oldRows))
    return;
  const int fields = body.FieldCount();
  // All values are read before any is written, because a row overwritten early may be the source
  // of a later one: for first 3 and the order 5, 3, 4, row 3 is overwritten before its values are
  // needed for row 4.
  std::vector<std::vector<Variant>> values;
  values.reserve(oldRows.size());
  for (std::size_t k = 0; k < oldRows.size(); ++k) {
    body.SetRecNo(first + static_cast<int>(k));
    std::vector<Variant>& row = values.emplace_back();
    for (int i = 0; i < fields; ++i) row.push_back(body.Fields(i).Value());
  }
  for (std::size_t k = 0; k < oldRows.size(); ++k) {
    const std::size_t from = static_cast<std::size_t>(oldRows[k] - first);
    // A row that keeps its place is not written.
    if (from == k) continue;
    body.SetRecNo(first + static_cast<int>(k));
    body.Edit();
    for (int i = 0; i < fields; ++i) body.Fields(i).SetValue(values[from][static_cast<std::size_t>(i)]);
    body.Post();
  }
  body.SetRecNo(first);
}

bool SortBodyRows(BodyEditor& editor, const std::string& sortField, bool ascending) {
  return SortBodyRows(editor, sortField, ascending, BodySortOptions{});
}

bool SortBodyRows(BodyEditor& editor, const std::string& sortField, bool ascending,
                  const BodySortOptions& options) {
  using namespace vyr::literals;
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData || body.FindField(sortField) == nullptr) return false;
  // A row still being edited is posted before the question, so it stays posted even when the sort
  // is then cancelled.
  if (body.State() == DataSetState::Edit || body.State() == DataSetState::Insert) body.Post();
  bool blockOnly = false;
  if (editor.BlockStart > 0 && editor.BlockEnd >= editor.BlockStart) {
    static const std::string question =
        "只作區段內的資料排序，請按 [是]、\r\n要以全部的資料作排序，請按 [確定]、\r\n要取消資料排序的動作，請按 [取消]。"_b5;
    const int answer = ShowMessageBox(question, mtConfirmation, mbYes | mbOK | mbCancel);
    // Any answer but yes or OK leaves before the batch begins, with no row moved or deleted.
    if (answer != mrYes && answer != mrOk) return false;
    blockOnly = answer == mrYes;
  }
  BatchUpdate batch(editor);
  DropTrailingBlankSortRows(body);
  // A last of 0 tells the collecting functions to go to the end of the table.
  int first = 1, last = 0;
  if (blockOnly) {
    first = editor.BlockStart;
    last = editor.BlockEnd;
    // Dropping blank rows may have left the block's end past the table; widening clips it as well.
    WidenBlockToItems(editor, first, last);
  }
  const bool withinHeadings = options.SortKind != BodySortOptions::ByField;
  std::vector<BodySortGroup> groups = withinHeadings
                                          ? CollectHeadingSortGroups(editor, sortField, options, first, last)
                                          : CollectSortGroups(editor, sortField, first, last);
  // Nothing to sort, for example when the first row is a total. Rows deleted up to here stay
  // deleted, as the batch ends normally.
  if (groups.empty()) {
    if (!blockOnly) ClearBlockMark(editor);
    return false;
  }
  // The range must be taken before ordering, while the first and last groups are still the top and
  // bottom ones in the table.
  const int rangeFirst = groups.front().FirstRow;
  const int rangeLast = groups.back().LastRow;
  if (withinHeadings)
    OrderHeadingSortGroups(groups, ascending, options.SortKind == BodySortOptions::WithinHeadingsThenItemNo);
  else
    OrderSortGroups(groups, ascending);
  std::vector<int> oldRows;
  oldRows.reserve(static_cast<std::size_t>(rangeLast - rangeFirst + 1));
  // The groups are written out row by row in their new order: 4-4 followed by 1-3 becomes 4, 1, 2,
  // 3.
  for (const BodySortGroup& group : groups)
    for (int row = group.FirstRow; row <= group.LastRow; ++row) oldRows.push_back(row);
  ReorderBodyRows(body, rangeFirst, oldRows);
  if (blockOnly) {
    // The mark is set to the rows really sorted, since widening and deleted subtotals may have
    // changed its bounds.
    editor.BlockStart = rangeFirst;
    editor.BlockEnd = rangeLast;
  } else {
    ClearBlockMark(editor);
  }
  body.SetRecNo(rangeFirst);
  return true;
}

}  // namespace vyr
