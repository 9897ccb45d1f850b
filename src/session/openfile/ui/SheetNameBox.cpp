/*
 * Asks the user for a sheet name in a Qt text box and installs that box as the program's sheet
 * name query, converting between Big5 outside and Qt's text inside.
 */
#include "session/openfile/ui/SheetNameBox.h"

#include <QApplication>
#include <QInputDialog>

#include "common/forms/ui/InputBoxes.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

// Kept apart from showing the box, so the box can be prepared without running it.
void SetUpSheetNameBox(QInputDialog& box, const std::string& caption, const std::string& prompt,
                       const std::string& value) {
  box.setObjectName("SheetNameBox");
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(QtFromBig5(caption));
  box.setLabelText(QtFromBig5(prompt));
  box.setTextValue(QtFromBig5(value));
  UseProgramButtonCaptions(box);
}

void InstallSheetNameBox() {
  InstallSheetNameQuery([](const std::string& caption, const std::string& prompt, std::string& value) {
    QInputDialog box(QApplication::activeWindow());
    SetUpSheetNameBox(box, caption, prompt, value);
    // Cancelling leaves the caller's value as it was.
    if (box.exec() != QDialog::Accepted) return false;
    value = Utf8ToBig5(box.textValue().toStdString());
    return true;
  });
}

}  // namespace vyr
