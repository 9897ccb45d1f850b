// After the accounts dialog closes: the logged-in user's own default master
// form and data file, as their row's settings text now names them, are
// loaded in place of the open ones.
#pragma once

namespace vyr {

// With the login system on and the user table present: writes the user's
// Option text as VYRTemp.INI into the work data folder, reads DefaultTable,
// DefaultDataPath and DefaultDataName of section Default, loads a different
// master form into the master work folder and a different data file into
// the work data folder, then deletes the file. Errors are swallowed.
void ReloadUserDefaults();

}  // namespace vyr
