// What the benchmarks of the program's windows share: the widget
// application they run in, a wait until a widget has painted, the starter
// import work folder the editors and the preview open, and the process's
// resident memory.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace vyr::bench {

// Set once the watched widget has painted, with ready (when given) true as
// it painted: what the paint showed was what the user waits for.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget, std::function<bool()> ready = {})
      : widget_(widget), ready_(std::move(ready)) {
    widget->installEventFilter(this);
  }
  ~PaintWatch() override {
    if (widget_ != nullptr) widget_->removeEventFilter(this);
  }
  PaintWatch(const PaintWatch&) = delete;
  PaintWatch& operator=(const PaintWatch&) = delete;
  void Reset() { painted_ = false; }
  // Handles events until the widget has painted (at most ten seconds);
  // false when it did not.
  bool Wait() {
    const auto start = std::chrono::steady_clock::now();
    while (!painted_ && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    return painted_;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint && (!ready_ || ready_())) painted_ = true;
    return false;
  }

 private:
  QWidget* widget_;
  std::function<bool()> ready_;
  bool painted_ = false;
};

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
inline long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  return 0;
}

// The peak resident memory set back to the present one, so that the growth
// of VmHWM after it is what the work measured since then needed.
inline void ResetPeakMemory() {
  if (std::ofstream clear("/proc/self/clear_refs"); clear) clear << "5";
}

// The peak resident memory of the process and its growth over the memory
// resident when the measure started.
struct PeakMemory {
  long StartKb = StatusKilobytes("VmRSS");
  PeakMemory() { ResetPeakMemory(); }
  long PeakKb() const { return StatusKilobytes("VmHWM"); }
  long GrowthKb() const { return PeakKb() - StartKb; }
};

}  // namespace vyr::bench
