// A window that opens at the size its user last gave it.
#pragma once

#include <QSize>

class QWidget;

namespace vyr {

// Gives the window the size it was last closed at (kept in the settings file,
// section [WindowSize], under the window's object name), else `initial`; both
// are fitted to the screen's free area. The size is written back whenever the
// window hides (closed, accepted or rejected).
void RememberWindowSize(QWidget& window, QSize initial);

}  // namespace vyr
