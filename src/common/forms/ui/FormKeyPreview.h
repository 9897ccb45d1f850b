// A form that sees the keys typed anywhere in it before its controls do,
// the cell editors of its grids included, as a form whose keys come first.
#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace vyr {

// From now on every key pressed in form's window goes to take first; a key
// it answers true for goes no further. Ends with the form.
void PreviewFormKeys(QWidget* form, std::function<bool(QKeyEvent* key)> take);

}  // namespace vyr
