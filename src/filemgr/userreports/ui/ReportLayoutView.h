// The picture of a user report's page in the layout editor: margins, bands
// and their frames, the labels and lines of the layout, and the mouse and
// arrow keys that select, drag, nudge and size them.
#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

#include "filemgr/userreports/ReportLayout.h"

namespace vyr {

struct ReportLayoutDocument;

class ReportLayoutView : public QWidget {
  Q_OBJECT

 public:
  ReportLayoutView(ReportLayoutDocument& document, QWidget* parent = nullptr);

  // Takes the page size of the document's layout.
  void Rebuild();

  // Where the right button last went down on the page; the place of a new line.
  QPoint LastRightClick() const { return lastRightClick_; }

  // The object at a page point; -1 when none.
  int LabelAt(QPoint point) const;
  int LineAt(QPoint point) const;

  // Asked after a drag step was refused: moves the mouse pointer by the
  // correction (does nothing where the platform does not let it move).
  std::function<void(int dx, int dy)> MovePointer;

 signals:
  void LabelDoubleClicked(int slot);
  void LineDoubleClicked(int slot);
  void PageDoubleClicked();
  // The pop-up menu at a global point.
  void MenuRequested(QPoint globalPoint);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PaintBands(class QPainter& painter);
  void DragTo(QPoint point);
  void AskRubberBandKinds();
  ReportLayout& Layout();

  ReportLayoutDocument& document_;
  // The pressed object, the mouse point inside it and its place then.
  LayoutKind dragKind_ = LayoutKind::Label;
  int dragSlot_ = -1;
  QPoint dragOffset_;
  bool rubberBand_ = false;
  QPoint anchor_, corner_;
  QPoint lastRightClick_{-1, -1};
  bool menuOnRelease_ = false;
};

}  // namespace vyr
