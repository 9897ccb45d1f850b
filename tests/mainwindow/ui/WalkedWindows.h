// The windows the walks over the whole program open on a new data file, each
// opened the way a user opens it from the main window: the line-item editor
// on its grid and on its declaration-style screen, the header editor, the
// master-form editor from the designer hub, and the main window itself.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"

namespace vyr::test {

struct WalkedWindow {
  const char* Name;        // the window's object name
  Qt::Key Letter;          // the main window's letter that opens it (or its hub); none for the main window
  const char* Hub;         // the window the letter opens, whose button opens this one, or null
  const char* HubButton;   // that button
  bool DeclarationScreen;  // the line-item editor on its declaration-style screen
  std::vector<std::string> Last;  // the commands that end the window or the session
};

inline const std::vector<WalkedWindow>& WalkedWindows() {
  static const std::vector<WalkedWindow> windows = {
      {"EditBodyFrm", Qt::Key_I, nullptr, nullptr, false, {}},
      {"EditBodyFrm", Qt::Key_I, nullptr, nullptr, true, {}},
      {"EditEntryFrm", Qt::Key_U, nullptr, nullptr, false, {}},
      {"TEditTableFrm", Qt::Key_A, "TGenTableFrm", "ModifyMainTableBtn", false, {"ExitBtn"}},
      {"VYRFrm",
       Qt::Key_unknown,
       nullptr,
       nullptr,
       false,
       {"LoginStart", "MenuLogin", "MenuCloseFile", "MenuLogout", "X_Btn", "MenuExitSystem", "MenuExit"}},
  };
  return windows;
}

// Opens the window from the main window, runs `visit` on it while it is up
// and closes it if `visit` left it open; false when it did not open. While
// it opens, `shownWindow` names the modal window that should stay up (for a
// closer of the other windows that show on the way).
inline bool VisitWalkedWindow(TVYRFrm& main, const WalkedWindow& window, std::string& shownWindow,
                              const std::function<void(QWidget&)>& visit) {
  if (window.Letter == Qt::Key_unknown) {
    visit(main);
    return true;
  }
  bool opened = false;
  const auto visitModal = [&] {
    QWidget* shown = QApplication::activeModalWidget();
    if (shown != nullptr && shown->objectName() == window.Name) {
      opened = true;
      visit(*shown);
    }
    // A window that refuses to close (its check failed) is left to the closer.
    shownWindow.clear();
    if (shown != nullptr && shown->objectName() == window.Name && shown->isVisible()) shown->close();
  };
  if (window.DeclarationScreen) {
    Global.EditBodyFixForm = true;
    Global.Settings.Switches["EditBodyFixForm"] = true;
  }
  shownWindow = window.Hub != nullptr ? window.Hub : window.Name;
  QTimer::singleShot(0, [&] {
    if (window.Hub == nullptr) return visitModal();
    QWidget* hub = QApplication::activeModalWidget();
    if (hub == nullptr || hub->objectName() != window.Hub) return;
    shownWindow = window.Name;
    QTimer::singleShot(0, visitModal);
    hub->findChild<QAbstractButton*>(window.HubButton)->click();
    shownWindow.clear();
    hub->close();
  });
  QTest::keyClick(&main, window.Letter);
  QTest::keyClick(&main, Qt::Key_Return);
  shownWindow.clear();
  if (window.DeclarationScreen) {
    Global.EditBodyFixForm = false;
    Global.Settings.Switches["EditBodyFixForm"] = false;
  }
  return opened;
}

}  // namespace vyr::test
