#include "common/forms/ui/GridTypingMode.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/forms/GridEditing.h"

namespace vyr {

namespace {

class GridTypingFilter : public QObject {
 public:
  explicit GridTypingFilter(QAbstractItemView* grid) : QObject(grid), viewport_(grid->viewport()) {
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject* object, QEvent* event) override {
    // A cell editor (a line, or a line with a button) is watched once it is
    // polished, before the key that opened it reaches it.
    if (object == viewport_ && event->type() == QEvent::ChildPolished) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (auto* line = qobject_cast<QLineEdit*>(child)) line->installEventFilter(this);
      for (QLineEdit* line : child->findChildren<QLineEdit*>()) line->installEventFilter(this);
      return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Insert && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      GridInsertMode() = !GridInsertMode();
      return true;
    }
    auto* line = qobject_cast<QLineEdit*>(object);
    if (line == nullptr || GridInsertMode() || line->hasSelectedText()) return false;
    const QString text = key->text();
    if (text.isEmpty() || !text.front().isPrint()) return false;
    const int caret = line->cursorPosition();
    if (caret >= line->text().size()) return false;
    // A character outside the basic plane takes two units.
    line->setSelection(caret, line->text().at(caret).isHighSurrogate() ? 2 : 1);
    return false;
  }

 private:
  // Compared only: the grid may be going when its last events arrive.
  const QObject* viewport_;
};

}  // namespace

void ShareGridInsertMode(QAbstractItemView* grid) { new GridTypingFilter(grid); }

}  // namespace vyr
