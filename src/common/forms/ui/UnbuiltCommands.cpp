/*
 * Greys commands and keeps the explanation on the command itself, as its tool tip and a dynamic
 * property, from which the later query and message are answered. The hint is built from the
 * caption at marking time, so the caption must be set first.
 */
#include "common/forms/ui/UnbuiltCommands.h"

#include <QRegularExpression>

#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

const char* const kUnbuiltProperty = "vyrCommandUnbuilt";

// The caption as a message names it: without "(&X)", "&" and the shortcut.
std::string UnbuiltCommandName(QString caption) {
  // Compiled once: an editor marks dozens of its commands as it opens.
  static const QRegularExpression accelerator(QStringLiteral("\\(\\s*&.\\s*\\)"));
  // Order matters: a caption like Save(&S), a tab and Ctrl+S loses the shortcut, then (&S).
  // Removing & first would leave (S) behind.
  caption = caption.section('\t', 0, 0);
  caption.remove(accelerator);
  caption.remove('&');
  return Big5FromQt(caption.trimmed());
}

QString UnbuiltHint(const QString& caption) {
  return QtFromBig5(CommandUnavailableText(UnbuiltCommandName(caption), false));
}

}  // namespace

void MarkCommandUnbuilt(QAction* action) {
  const QString hint = UnbuiltHint(action->text());
  action->setEnabled(false);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  action->setProperty(kUnbuiltProperty, true);
}

void MarkCommandUnbuilt(QAbstractButton* button) {
  const QString hint = UnbuiltHint(button->text());
  button->setEnabled(false);
  button->setToolTip(hint);
  button->setStatusTip(hint);
  button->setProperty(kUnbuiltProperty, true);
}

bool IsCommandUnbuilt(const QObject* command) {
  return command != nullptr && command->property(kUnbuiltProperty).toBool();
}

bool ExplainUnbuiltCommand(const QObject* command) {
  if (!IsCommandUnbuilt(command)) return false;
  // Read by property name because actions and buttons share no class that offers toolTip().
  ShowMessageBox(Big5FromQt(command->property("toolTip").toString()), mtInformation, mbOK);
  return true;
}

}  // namespace vyr
