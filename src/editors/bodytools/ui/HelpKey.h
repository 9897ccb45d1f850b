// F1 of a line-item tool window: its page of the help.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "common/search/SearchResults.h"

namespace vyr {

inline void AddHelpKey(QWidget* window, int helpNo) {
  auto* help = new QAction(window);
  help->setObjectName("HelpKey");
  help->setShortcut(QKeySequence(Qt::Key_F1));
  help->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(help, &QAction::triggered, window, [helpNo] { ShowHelpPage(helpNo); });
  window->addAction(help);
}

}  // namespace vyr
