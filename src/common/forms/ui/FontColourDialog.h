// The font dialog of the designer and the report settings: name, size, style
// and font colour chosen in one window.
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace vyr {

// Runs the dialog modally starting at `font` and `colour`; on OK both take the
// user's choice and true is returned, on cancel they stay as they were.
bool PickFontAndColour(QWidget* parent, QFont& font, QColor& colour, const char* caption = "字型");

// The colour as the tables store it: red in the low byte, then green, then blue.
inline int ColorNumberOf(const QColor& colour) {
  return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

}  // namespace vyr
