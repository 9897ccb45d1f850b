// The help pages: one RTF file a page in the folder Help of the program
// folder, loaded, saved and guarded against losing changes, and the one-step
// conversion of every page to mainland wording.
#pragma once

#include <string>

#include "shell/help/RichText.h"

namespace vyr {

// The program folder, "Help/Help", the page number as four digits and ".RTF".
std::string HelpPageFile(int page);
// "(Help1302)": the file name without extension, for the viewer's label.
std::string HelpPageLabel(int page);
// "VYR Help1302": the document title of a printed page.
std::string HelpPrintTitle(int page);

// The page's document; false (and an empty document) when the file is
// missing or unreadable.
bool LoadHelpPage(int page, RichDocument& document);
// Saves the document as the page's RTF file; failures are reported and
// another name offered (SaveStringsWithPrompt).
bool SaveHelpPage(int page, const RichDocument& document);

// Before the viewer leaves a changed page: with the right to edit help asks
// whether to save (true for Yes); without it says the change is dropped and
// gives false.
bool ConfirmSaveHelpChanges();

// Whether the viewer offers the mainland conversion (outside Taiwan).
bool HelpConversionOffered();
// Asks, then gives every page file the mainland wording; false when the user
// declined.
bool LocalizeAllHelpPages();

}  // namespace vyr
