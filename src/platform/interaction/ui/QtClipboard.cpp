// The desktop's clipboard behind the clipboard port.
#include "platform/interaction/ui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/text/TextCodec.h"

namespace vyr {

std::string QtClipboard::Text() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return {};
  // toStdString gives UTF-8, which is what Utf8ToBig5 converts from.
  return Utf8ToBig5(clipboard->text().toStdString());
}

bool QtClipboard::SetText(const std::string& big5) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  const QString text = QString::fromStdString(Big5ToUtf8(big5));
  clipboard->setText(text);
  // setText returns nothing, so the text is read back: true means the clipboard now holds the same
  // text as was set.
  return clipboard->text() == text;
}

}  // namespace vyr
