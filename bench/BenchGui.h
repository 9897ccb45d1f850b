// The offscreen application a benchmark that draws pages or opens windows
// needs, made once: a widget application, so that the window benchmarks
// run in the same process as those that only draw.
#pragma once

#include <QApplication>

#include <cstdlib>

namespace vyr::bench {

inline void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "vyr_bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication application(argc, argv);
}

}  // namespace vyr::bench
