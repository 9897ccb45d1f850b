// The program's application object. A failure a command lets escape (a
// database error most often) is shown to the user and the program goes on,
// as the desktop platform the program was designed for does, instead of
// ending and taking the open data file's unsaved work with it.
#pragma once

#include <QApplication>

#include <functional>

namespace vyr {

// Runs deliver; a std::exception it throws is shown as an error message and
// false comes back, as for an event nobody took.
bool DeliverShowingFailures(const std::function<bool()>& deliver);

class TProgramApplication : public QApplication {
 public:
  // Sets the program's style (TProgramStyle) before any window is made.
  TProgramApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vyr
