/*
 * Runs one modal dialog that embeds a font picker and opens a colour dialog on demand. The colour
 * is kept in a local copy that the swatch shows, while the font stays in the picker. Both reach
 * the caller's variables after OK alone.
 */
#include "common/forms/ui/FontColourDialog.h"

#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/forms/ui/WordingCaption.h"

namespace vyr {

bool PickFontAndColour(QWidget* parent, QFont& font, QColor& colour, const char* caption) {
  QDialog dialog(parent);
  dialog.setObjectName("FontColourDialog");
  dialog.setWindowTitle(Caption(caption));
  auto* layout = new QVBoxLayout(&dialog);
  // The font dialog without its own buttons, set into ours beside a colour
  // button, so name, size, style and colour are chosen in one place.
  auto* picker = new QFontDialog(font, &dialog);
  picker->setObjectName("FontPicker");
  picker->setOptions(QFontDialog::NoButtons);
  // A QFontDialog is a window of its own by default; the plain widget flag lets it sit in the
  // layout as a child.
  picker->setWindowFlags(Qt::Widget);
  layout->addWidget(picker);
  QColor chosenColour = colour;
  auto* row = new QHBoxLayout;
  QPushButton* colourButton = CaptionButton(&dialog, "ColorBtn", "顏色", false);
  auto* swatch = new QLabel(&dialog);
  swatch->setObjectName("ColorSwatch");
  swatch->setFixedSize(40, 20);
  swatch->setAutoFillBackground(true);
  const auto showColour = [swatch, &chosenColour] {
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, chosenColour);
    swatch->setPalette(palette);
  };
  showColour();
  // Capturing locals by reference holds because the dialog's exec below returns before they go out
  // of scope.
  QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&] {
    QColorDialog colours(chosenColour, &dialog);
    colours.setObjectName("ColourPicker");
    colours.setOption(QColorDialog::DontUseNativeDialog);
    if (colours.exec() != QDialog::Accepted || !colours.selectedColor().isValid()) return;
    chosenColour = colours.selectedColor();
    showColour();
  });
  row->addWidget(colourButton);
  row->addWidget(swatch);
  row->addStretch();
  QPushButton* ok = CaptionButton(&dialog, "OkBtn", "確 定 (&O)");
  QPushButton* cancel = CaptionButton(&dialog, "CancelBtn", "取 消 (&X)", false);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return false;
  // currentFont follows the picker as the user changes it; selectedFont would wait for the
  // picker's own accept, which the OK button here does not trigger.
  font = picker->currentFont();
  colour = chosenColour;
  return true;
}

}  // namespace vyr
