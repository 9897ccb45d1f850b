// The rows of an EDI conversion table as the generator reads them, the
// letters of their Mode and Shape columns with the texts the editor lists,
// and the editor's layout of the row's columns by shape.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vyr {

class DataSet;

struct TReadDataRec {
  int SerialNo = 0;
  std::string Mark, Mode, Shape, FixStr;
  int EntryNo = 0, MinLen = 0, MaxLen = 0;
  bool IsLoop = false;
  int IntLen = 0, DecLen = 0;
  std::string LookupDB, LookupKey, ResultField;
  int ReadSPos = 0, ReadLen = 0;
  std::string Description, Format;

  char ShapeLetter() const { return Shape.empty() ? ' ' : Shape[0]; }
  bool Mandatory() const { return Mode == "M"; }
};

// The current row of an open conversion table.
TReadDataRec ReadConversionRow(DataSet& table);
// Every row from the first, in the cursor's order.
std::vector<TReadDataRec> ReadConversionRows(DataSet& table);

// The editor's lists: "M 必要欄位", ... and "H 標頭", ... (Big5).
const std::vector<std::string>& ModeItems();
const std::vector<std::string>& ShapeItems();
// The list item of a stored letter; -1 for an empty letter or one outside the list.
int ModeItemIndex(const std::string& letter);
int ShapeItemIndex(const std::string& letter);
// The letter stored for a chosen item: Mode item 0 gives "M", 2 "X", any
// other "O"; Shape the item's letter, empty for none.
std::string ModeLetterOfItem(int item);
std::string ShapeLetterOfItem(int item);

// The columns of a row that the editor shows beside the grid.
enum class EDIColumn { MinLen, MaxLen, FixStr, EntryNo, IntLen, DecLen, ReadSPos, ReadLen, Format, Count };

// What the editor shows for a row of a shape: which number edits are
// visible and what their labels read, the body-type edit, the note, the
// repeat box and the three lookup edits.
struct EDIEditorLayout {
  std::array<bool, static_cast<std::size_t>(EDIColumn::Count)> Visible{};
  std::array<std::string, static_cast<std::size_t>(EDIColumn::Count)> Label;  // Big5
  bool FormatOneLetter = false;  // the body-type edit of the segment headers
  bool NoteShown = false;
  bool IsLoopShown = false;
  bool LookupDBShown = false, LookupKeyShown = false, ResultFieldShown = false;

  bool Shows(EDIColumn column) const { return Visible[static_cast<std::size_t>(column)]; }
  const std::string& LabelOf(EDIColumn column) const { return Label[static_cast<std::size_t>(column)]; }
};

// The layout of the shape letter (empty or unknown: the layout of shapes C
// and P) for a row whose EntryNo and LookupDB edits hold the texts given.
EDIEditorLayout LayoutForShape(const std::string& shape, const std::string& entryNoText,
                               const std::string& lookupDBText);

// SerialNo and Mark of a row added to a table whose last row is given
// (none: 0 and empty): the last SerialNo + 10 and the same Mark.
struct NewConversionRow {
  int SerialNo = 0;
  std::string Mark;
};
NewConversionRow NextConversionRow(const TReadDataRec* lastRow);

}  // namespace vyr
