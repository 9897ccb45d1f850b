// The question for the sheet of a workbook that a conversion table leaves
// to the user ("::SHEET::?"), as a Qt input box.
#pragma once

#include <string>

class QInputDialog;

namespace vyr {

// The input box set up with the caption, the prompt and the preset value;
// its objectName is "SheetNameBox".
void SetUpSheetNameBox(QInputDialog& box, const std::string& caption, const std::string& prompt,
                       const std::string& value);

// Installs the input box as the spreadsheet readers' SheetNameQuery.
void InstallSheetNameBox();

}  // namespace vyr
