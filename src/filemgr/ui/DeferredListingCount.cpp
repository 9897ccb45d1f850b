#include "filemgr/ui/DeferredListingCount.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <utility>

#include "common/forms/ui/MKGrid.h"

namespace vyr {

DeferredListingCount::DeferredListingCount(TMKGrid& grid, std::function<void(int)> arrived)
    : QObject(&grid), grid_(grid), arrived_(std::move(arrived)) {
  grid.viewport()->installEventFilter(this);
  // Ctrl+End goes to the last row the grid knows of: the count makes it the
  // listing's last; so does the scroll bar's end.
  auto earlier = grid.OnKeyPreview;
  grid.OnKeyPreview = [this, earlier](const QKeyEvent& key) {
    if (key.key() == Qt::Key_End && (key.modifiers() & Qt::ControlModifier)) RunNow();
    return earlier && earlier(key);
  };
  QScrollBar* bar = grid.verticalScrollBar();
  connect(bar, &QAbstractSlider::sliderPressed, this, [this] { RunNow(); });
  connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
    if (action != QAbstractSlider::SliderToMaximum || !Due()) return;
    RunNow();
    bar->setSliderPosition(bar->maximum());
  });
}

void DeferredListingCount::Defer(std::function<int()> count) {
  count_ = std::move(count);
  ++listing_;
  queued_ = false;
}

void DeferredListingCount::Drop() {
  count_ = nullptr;
  ++listing_;
}

void DeferredListingCount::RunNow() {
  if (!count_) return;
  const std::function<int()> count = std::move(count_);
  count_ = nullptr;
  arrived_(count());
}

bool DeferredListingCount::eventFilter(QObject* watched, QEvent* event) {
  // The paint that shows the listing's first rows is under way: the count
  // comes after it, once the screen has them.
  if (event->type() == QEvent::Paint && watched == grid_.viewport() && Due() && !queued_) {
    queued_ = true;
    const unsigned listing = listing_;
    QMetaObject::invokeMethod(
        this,
        [this, listing] {
          if (listing != listing_) return;
          queued_ = false;
          // A window closed before its count came takes it when asked, or
          // after its next paint.
          if (grid_.isVisible()) RunNow();
        },
        Qt::QueuedConnection);
  }
  return false;
}

}  // namespace vyr
