// The main menu's entry to the screen colours dialog.
#pragma once

class QPixmap;
class QWidget;

namespace vyr {

// Shows TSetColorFrm modally with the main window's logo; true when the user
// confirmed (the colours are then current and stored, and the caller
// re-applies them to its window). A database error opening the dialog's
// tables is shown and gives false.
bool ShowSetColorDialog(QWidget* owner, const QPixmap& logo);

}  // namespace vyr
