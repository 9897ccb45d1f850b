#include "shell/upgrade/ui/ApplicationTerminate.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include "shell/upgrade/UpgradeHooks.h"

namespace vyr {

void InstallApplicationTerminate() {
  InstallTerminateApplication([] {
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    // exit() now would be lost when no event loop runs yet; queued, it ends
    // whichever loop takes it and with it the program's own.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
  });
}

}  // namespace vyr
