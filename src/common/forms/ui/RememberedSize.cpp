/*
 * Restores a window's size from the settings and leaves a filter on the window that writes the
 * size back at each hide. The object name is the key, so it must be set before RememberWindowSize
 * runs.
 */
#include "common/forms/ui/RememberedSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <string>

#include "common/system/SettingsFiles.h"

namespace vyr {

namespace {

constexpr const char* kSizeSection = "WindowSize";

QSize StoredSize(const std::string& key) {
  int width = 0, height = 0;
  const std::string text = ReadSystemINI(kSizeSection, key);
  // Missing or malformed text gives an invalid QSize, which makes the caller fall back to its
  // initial size.
  if (std::sscanf(text.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) return {};
  return {width, height};
}

// Writes the window's size when it hides.
class SizeKeeper : public QObject {
 public:
  SizeKeeper(QWidget& window, std::string key) : QObject(&window), key_(std::move(key)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      const QSize size = static_cast<QWidget*>(watched)->size();
      WriteSystemINI(kSizeSection, key_, std::to_string(size.width()) + "x" + std::to_string(size.height()));
    }
    return false;
  }

 private:
  std::string key_;
};

}  // namespace

void RememberWindowSize(QWidget& window, QSize initial) {
  const std::string key = window.objectName().toStdString();
  QSize size = StoredSize(key);
  if (!size.isValid()) size = initial;
  if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size());
  // The minimum is applied after the screen limit, so it wins where the two conflict.
  window.resize(size.expandedTo(window.minimumSize()));
  // The keeper is a child of the window and is deleted with it.
  window.installEventFilter(new SizeKeeper(window, key));
}

}  // namespace vyr
