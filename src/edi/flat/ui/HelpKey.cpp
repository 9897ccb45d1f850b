/*
 * Opens the modal help viewer for F1 and leaves other keys to the caller.
 */
#include "edi/flat/ui/HelpKey.h"

#include <QKeyEvent>

#include "shell/help/ui/HelpFrm.h"

namespace vyr {

bool ShowHelpOnF1(QWidget* owner, const QKeyEvent* event, int topic) {
  if (event->key() != Qt::Key_F1) return false;
  THelpFrm help(owner);
  help.HelpNo = topic;
  help.exec();
  return true;
}

}  // namespace vyr
