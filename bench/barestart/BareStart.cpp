// The toolkit's own start, the baseline of the program's start to its login
// dialog: a small widget program, linked with nothing but the toolkit, that
// shows an empty modal dialog and, once the dialog has painted, prints
// "shown <peak resident kB>" and ends.
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "BenchWindows.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("BareDialog"));
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&poll, &dialog] {
    if (QApplication::activeModalWidget() != &dialog || !dialog.isVisible()) return;
    poll.stop();
    vyr::bench::PaintWatch painted(&dialog);
    dialog.update();
    painted.Wait();
    std::printf("shown %ld\n", vyr::bench::StatusKilobytes("VmHWM"));
    std::fflush(stdout);
    ::_exit(0);
  });
  poll.start(1);
  dialog.exec();
  return 1;
}
