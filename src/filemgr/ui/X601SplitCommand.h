// The file manager's "X601 批次處理": the batch window on the current row's
// data file, with the list's row events detached while it is open.
#pragma once

class QWidget;

namespace vyr {

class DataSet;

// Opens the window modally on the current row; the caller refreshes the
// list afterwards. Nothing happens on an empty list.
void X601SplitMenuItemClick(DataSet& rows, QWidget* owner);

}  // namespace vyr
