// The program-wide insert or overwrite mode (GridInsertMode) for a grid of
// text cells whose cells edit in line edits.
#pragma once

class QAbstractItemView;

namespace vyr {

// The grid types in the shared mode: Insert switches it, on the grid and in a
// cell being typed, and a character typed in overwrite mode replaces the
// character after the caret (a Chinese character whole).
void ShareGridInsertMode(QAbstractItemView* grid);

}  // namespace vyr
