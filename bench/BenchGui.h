// The offscreen application a benchmark that draws pages needs, made once.
#pragma once

#include <QGuiApplication>

#include <cstdlib>

namespace vyr::bench {

inline void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "vyr_bench";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication application(argc, argv);
}

}  // namespace vyr::bench
