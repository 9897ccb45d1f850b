/*
 * Tells open windows from closed ones and brings a form forward.
 */
#include "common/forms/ui/SingletonForms.h"

namespace vyr {

bool IsOpenForm(const QWidget* widget) {
  return widget->isVisible() || !widget->testAttribute(Qt::WA_DeleteOnClose);
}

void ShowFormInFront(QWidget* form) {
  if (form->isMinimized()) {
    form->showNormal();
  } else if (!form->isVisible()) {
    form->setAttribute(Qt::WA_ShowWithoutActivating, true);
    form->show();
    // Cleared again at once, so that later shows activate the form as usual.
    form->setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
  form->raise();
  form->activateWindow();
  form->setFocus();
}

}  // namespace vyr
