// The offscreen application a benchmark that draws pages or opens windows
// needs, made once: a widget application, so that the window benchmarks
// run in the same process as those that only draw. It ends before main
// returns (EndGuiApplication): left to the static destructors, it would go
// after the platform objects it still refers to and crash on the way out.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace vyr::bench {

inline std::unique_ptr<QApplication>& GuiApplication() {
  static std::unique_ptr<QApplication> application;
  return application;
}

inline void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "vyr_bench";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  GuiApplication() = std::make_unique<QApplication>(argc, argv);
}

// Ends the application, if one was made.
inline void EndGuiApplication() {
  std::unique_ptr<QApplication>& application = GuiApplication();
  if (!application) return;
  QApplication::closeAllWindows();
  application.reset();
}

}  // namespace vyr::bench
