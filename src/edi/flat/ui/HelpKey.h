// F1 of the flat EDI forms: the help viewer at the form's topic.
#pragma once

class QKeyEvent;
class QWidget;

namespace vyr {

// Shows the help at topic and returns true for F1; false for other keys.
bool ShowHelpOnF1(QWidget* owner, const QKeyEvent* event, int topic);

}  // namespace vyr
