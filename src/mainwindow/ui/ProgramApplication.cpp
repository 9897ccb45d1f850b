/*
 * Wraps the application's event delivery so that a std::exception escaping a handler becomes a
 * message box and a false result, and the event loop keeps running.
 */
#include "mainwindow/ui/ProgramApplication.h"

#include <exception>
#include <string>

#include "common/MessageBox.h"
#include "mainwindow/ui/ProgramStyle.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

bool DeliverShowingFailures(const std::function<bool()>& deliver) {
  // Exceptions of other types are not caught here and travel on to the caller.
  try {
    return deliver();
  } catch (const std::exception& failure) {
    ShowMessageBox("程式發生錯誤，這個動作沒有完成：\r\n"_b5 + failure.what(), mtError, mbOK);
    return false;
  }
}

TProgramApplication::TProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setStyle(new TProgramStyle);
}

bool TProgramApplication::notify(QObject* receiver, QEvent* event) {
  return DeliverShowingFailures([&] { return QApplication::notify(receiver, event); });
}

}  // namespace vyr
