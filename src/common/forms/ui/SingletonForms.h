// Tool windows of which one at a time is open: shown (created when none is
// open) without taking the place of the window that opened them, and closed
// with that window.
#pragma once

#include <QApplication>
#include <QWidget>

namespace vyr {

// Whether the window is open: a closed window that frees itself on closing
// is only waiting to be deleted.
bool IsOpenForm(const QWidget* widget);

// The first open top-level form whose class is exactly FormClass (a subclass
// does not count), nullptr when none is open.
template <typename FormClass>
FormClass* FindOpenForm() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->metaObject() == &FormClass::staticMetaObject && IsOpenForm(widget))
      return static_cast<FormClass*>(widget);
  }
  return nullptr;
}

// Restores a minimised form or shows it without activating it, brings it to
// the front and gives it the focus.
void ShowFormInFront(QWidget* form);

// Shows the one open form of the class, creating it with the owner when none
// is open; stores it into form and returns it.
template <typename FormClass>
FormClass* ShowSingletonForm(FormClass*& form, QWidget* owner) {
  form = FindOpenForm<FormClass>();
  if (form == nullptr) {
    form = new FormClass(owner);
    // A tool window stays a window of its own above its owner.
    form->setWindowFlag(Qt::Window, true);
    form->setAttribute(Qt::WA_DeleteOnClose, true);
  }
  ShowFormInFront(form);
  return form;
}

// Closes (its close handlers run) and frees the open form of the class, if any.
template <typename FormClass>
void CloseFormOfClass() {
  if (FormClass* form = FindOpenForm<FormClass>()) {
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->close();
    delete form;
  }
}

}  // namespace vyr
