#include "common/forms/ui/FormKeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace vyr {

namespace {

// Watches the application's key presses for those aimed at one window. A
// cell editor appears and goes while the form is open, so watching the
// form's children one by one would miss it.
class KeyPreview : public QObject {
 public:
  KeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> take)
      : QObject(form), form_(form), take_(std::move(take)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (static_cast<QWidget*>(watched)->window() != form_) return false;
    return take_(static_cast<QKeyEvent*>(event));
  }

 private:
  QWidget* form_;
  std::function<bool(QKeyEvent*)> take_;
};

}  // namespace

void PreviewFormKeys(QWidget* form, std::function<bool(QKeyEvent* key)> take) {
  new KeyPreview(form, std::move(take));
}

}  // namespace vyr
