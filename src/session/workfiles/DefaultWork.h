// The default work of a profile (import, export or the default section):
// its master form and data file, loaded after login, at a profile switch
// and from the command line; the switch between the import and the export
// profile; and the captions that follow the profile.
#pragma once

#include <string>

namespace vyr {

struct MainWindowState;

// Loads the profile's default master form and data file (section name, not
// the letter). From the command line, when customer type, master form and
// data file are all given, those are loaded instead and a missing data file
// is created after the question "找不到這個 DBD 資料檔 !" ... "建立新檔嗎 ?".
// The data file's type is brought into line with the profile. Ends with no
// data file open when none was loaded.
void LoadDefaultWork(MainWindowState& state, const std::string& profile, bool fromCommandLine);

// Check marks of MenuImport and MenuExport, the caption of S_Btn and
// MenuExchangeData by profile, then the import/export label.
void ShowIETypeCaptions(MainWindowState& state);

// Ctrl+I and Ctrl+E: save the work defaults and load the other profile's
// default work.
void MenuImportClick(MainWindowState& state);
void MenuExportClick(MainWindowState& state);
// A click on ImportExportLabel: switches to the profile not checked now.
void ImportExportLabelClick(MainWindowState& state);

}  // namespace vyr
