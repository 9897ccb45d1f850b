// Which colour a part of the colour dialog's miniature grids is drawn in, and
// which colour a click on it picks.
#pragma once

#include <optional>

#include "shell/colors/ScreenColors.h"

namespace vyr {

// A cell of the line-item miniature: its record number (from 1), whether the
// column is the goods name F4 or the quantity F5 (the columns of the marked
// section), and the row's state.
struct ItemCell {
  int RecNo = 0;
  bool SectionColumn = false;
  bool HasItemNo = false;  // an item number in F1
  bool AnyFilled = false;  // some field of the row not empty
};

// Records 3 and 4 stand for a marked section of the editor.
bool IsMarkedItemCell(const ItemCell& cell);

// The line-item cell's colour: the mark colour in the marked section, the
// fixed colour on every other row when the program's BodyGridFixColor switch
// is on, else the colour of the row by item number and emptiness.
ScreenColor ItemCellColor(const ItemCell& cell, bool fixColor);
// The colour a click on a line-item cell picks; no cell (an empty grid) picks
// the grid colour. The fixed colour is picked by its label only.
ScreenColor ItemCellPick(const std::optional<ItemCell>& cell);
// A click on a title: the goods name's title shows the required-field colour.
ScreenColor ItemTitlePick(bool goodsNameColumn);

// The header miniature: record 2 stands for the line being edited.
ScreenColor HeaderRowColor(int recNo);

// Rate rows with an even record number stand for transferred data; only the
// local (Paradox) mode numbers records, so the shared mode never shows them.
bool IsDoneRateRow(bool paradoxMode, int recNo);
ScreenColor RateCellColor(bool paradoxMode, int recNo);

}  // namespace vyr
