// A row or vehicle window over a data file held read-only: it shows the
// item's values and takes nothing typed.
#pragma once

class QWidget;

namespace vyr {

// Makes every grid, edit and check box of the window read only and turns
// off the buttons that add, delete, post or cancel rows; OK and Cancel and
// the navigators' moves stay.
void ShowWindowReadOnly(QWidget& window);

}  // namespace vyr
