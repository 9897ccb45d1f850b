/*
 * Registers the template message senders, then a hook that shows an earlier and a new file with
 * their lines in one window.
 */
#include "edi/singlewindow/sender/ui/TemplateSendWindows.h"

#include <QApplication>

#include "edi/etrade/ui/XSenderFrm.h"
#include "edi/singlewindow/sender/TemplateMessageSend.h"

namespace vyr {

void InstallTemplateMessageWindows() {
  InstallTemplateMessageSenders();
  InstallHook(&TemplateSendHooks::ShowX101Differences,
              [](const std::string& earlierFile, const std::vector<std::string>& earlierLines,
                 const std::string& newFile, const std::vector<std::string>& newLines) {
                // The window is modal over the active one, so the hook's caller waits until it is
                // closed.
                TShow2MemoFrm window(QApplication::activeWindow());
                window.Show(earlierFile, earlierLines, newFile, newLines);
                window.exec();
              });
}

}  // namespace vyr
