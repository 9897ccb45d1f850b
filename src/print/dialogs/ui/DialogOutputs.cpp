/*
 * Both helpers serve the print dialogs around a composer: one turns a throw from page composing
 * into a plain false and puts the cursor back, the other builds the five output buttons and hands
 * them over unconnected.
 */
#include "print/dialogs/ui/DialogOutputs.h"

#include <QApplication>
#include <QBoxLayout>
#include <QPushButton>

#include <exception>

#include "print/composer/FormPageComposer.h"
#include "print/printing/ui/PrintDlgForm.h"

namespace vyr {

bool ComposeWithWaitCursor(FormPageComposer& composer) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool composed = false;
  // Override cursors stack in Qt, so the set above needs its restore below; catching here lets a
  // throwing composer still reach it.
  try {
    composed = composer.ComposePages();
  } catch (const std::exception&) {
    composed = false;
  }
  QApplication::restoreOverrideCursor();
  return composed;
}

OutputButtons AddOutputButtons(QWidget* parent, QBoxLayout* row) {
  const OutputButtons buttons{NamedButton("PreviewSBtn", QStringLiteral("預 覽(&V)"), parent),
                              NamedButton("PrintSBtn", QStringLiteral("列 印(&P)"), parent),
                              NamedButton("RealPrintSBtn", QStringLiteral("實體字列印(&R)"), parent),
                              NamedButton("FaxSBtn", QStringLiteral("傳 真(&F)"), parent),
                              NamedButton("ExitSBtn", QStringLiteral("離 開(&X)"), parent)};
  for (QPushButton* button : {buttons.Preview, buttons.Print, buttons.RealPrint, buttons.Fax, buttons.Exit}) {
    // With auto-default off, Enter does not click a button but goes on to the dialog's own key
    // handling.
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  return buttons;
}

}  // namespace vyr
