// The list of a batch-print list's lines, moved by dragging: a red line
// marks the row boundary under the pointer, and the drop hands the line and
// that row on.
#pragma once

#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace vyr {

class BatchLineList : public QListWidget {
 public:
  explicit BatchLineList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("BatchLBox"));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(false);
  }
  std::function<void(int from, int row)> Dropped;

 protected:
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (event->source() != this) return event->ignore();
    event->acceptProposedAction();
    markRow_ = DropRow(event->position().toPoint().y());
    viewport()->update();
  }
  void dragLeaveEvent(QDragLeaveEvent* event) override {
    markRow_ = -1;
    viewport()->update();
    QListWidget::dragLeaveEvent(event);
  }
  void dropEvent(QDropEvent* event) override {
    markRow_ = -1;
    viewport()->update();
    if (event->source() != this) return event->ignore();
    // The list itself moves nothing: the dialog rewrites its lines.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (Dropped) Dropped(currentRow(), DropRow(event->position().toPoint().y()));
  }
  void paintEvent(QPaintEvent* event) override {
    QListWidget::paintEvent(event);
    if (markRow_ < 0) return;
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::red, 2));
    const int y = markRow_ * ItemHeight();
    painter.drawLine(0, y, viewport()->width(), y);
  }

 private:
  int ItemHeight() const { return std::max(count() > 0 ? sizeHintForRow(0) : 0, 1); }
  int DropRow(int y) const { return std::clamp(y / ItemHeight(), 0, count()); }
  int markRow_ = -1;
};

}  // namespace vyr
