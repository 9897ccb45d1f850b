// The help pages: one RTF file a page in the folder Help of the program
// folder, or of the user's data folder once a user saved or converted it;
// loaded, saved and guarded against losing changes, and the one-step
// conversion of every page to mainland wording.
#pragma once

#include <string>

#include "shell/help/RichText.h"

namespace vyr {

// The folder Help of the user's data folder, where saved pages go.
std::string UserHelpFolder();
// "Help/Help", the page number as four digits and ".RTF": in the user's data
// folder when the page was saved there, otherwise in the program folder.
std::string HelpPageFile(int page);
// "(Help1302)": the file name without extension, for the viewer's label.
std::string HelpPageLabel(int page);
// "VYR Help1302": the document title of a printed page.
std::string HelpPrintTitle(int page);

// The page's document; false (and an empty document) when the file is
// missing or unreadable.
bool LoadHelpPage(int page, RichDocument& document);
// Saves the document as the page's RTF file in the user's folder; failures are reported and
// another name offered (SaveStringsWithPrompt).
bool SaveHelpPage(int page, const RichDocument& document);

// Before the viewer leaves a changed page: with the right to edit help asks
// whether to save (true for Yes); without it says the change is dropped and
// gives false.
bool ConfirmSaveHelpChanges();

// Whether the viewer offers the mainland conversion (outside Taiwan).
bool HelpConversionOffered();
// Asks, then gives every page the mainland wording, saved in the user's
// folder; false when the user declined.
bool LocalizeAllHelpPages();

}  // namespace vyr
