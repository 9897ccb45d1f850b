// The work folders brought in line with the master form and the data file a
// user's defaults name: the default folders dialog and the closing of the
// accounts dialog load what their settings name in place of the open ones.
#pragma once

#include <string>

namespace vyr {

// Loads the master form when it is another one than the loaded one: the
// work folder Main is emptied and rebuilt from the file, the program's
// master-form folder and name follow it, and the open data file is
// forgotten. Without a readable file no master form is loaded.
void ReloadMasterForm(const std::string& table);

// Reads the named data file (".DBD" taken for its extension; a bare name is
// looked for in bareNameFolder) into the work data folder and makes it the
// current data file, unless it is the open data file of the loaded master
// form: that one is left as it is, with its unsaved edits. A file that
// cannot be read leaves no data file open.
void ReloadDataFile(const std::string& data, const std::string& bareNameFolder = {});

}  // namespace vyr
