/*
 * Builds the main window and, after it is first shown, runs the startup upgrade, which either
 * closes the window or marks the startup complete.
 */
#include "shell/ui/VYRFrm.h"

#include <QString>
#include <QTimer>

#include "common/Global.h"
#include "platform/text/TextCodec.h"
#include "shell/upgrade/StartupUpgrade.h"

namespace vyr {

TVYRFrm::TVYRFrm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("VYRFrm");
  setWindowTitle(QString::fromStdString(Big5ToUtf8(Global.ProductTitle)));
  resize(800, 600);
  Global.MainWindowReady = true;
}

void TVYRFrm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (activated_) return;
  activated_ = true;
  // The zero timer lets showEvent return before the upgrade starts, and passing this drops the
  // call if the window is destroyed first.
  QTimer::singleShot(0, this, [this] {
    if (!RunStartupUpgrade()) {
      close();
      return;
    }
    Global.StartupComplete = true;
  });
}

}  // namespace vyr
