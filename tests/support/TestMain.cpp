// The main of every test executable: forms are tested offscreen, so a
// QApplication exists for the whole run.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "support/TestShards.h"

// The sanitizers' defaults for every test run, however it is started:
// allocations that system libraries keep for the life of the process are no
// leaks, and undefined behaviour stops the test with its stack.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libQt6Widgets\nleak:libdbus\nleak:"
         "libglib\nleak:libQt6WebEngineCore\n";
}
// The browser engine frees some of its own objects with a size other than
// the one allocated; that check would stop every test that loads a page.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The browser engine's own sandbox cannot start under root, as the test
  // machines run.
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox", 0);
  ::testing::InitGoogleTest(&argc, argv);
  vyr::test::SelectShardFromEnvironment();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
