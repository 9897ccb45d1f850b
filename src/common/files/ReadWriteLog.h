// ReadWriteFile.Log in the user's settings folder: failures of reading and saving data
// files, master forms and sub-form libraries, and of background work on them
// (registry updates, reply write-back), one dated entry per message.
#pragma once

#include <string>

namespace vyr {

// "ReadWriteFile.Log"
extern const char* const kReadWriteLogName;

// The text put in front of every logged message: the data-file reader and
// writer set it to the path of the file they work on and clear it afterwards.
const std::string& ReadWriteLogPrefix();
void SetReadWriteLogPrefix(std::string prefix);

// Appends an entry for the message (Big5, lines broken by CR LF) and, when show
// is true, shows the whole message in a warning box. Empty lines and the lines
// that only tell the user what to do next are left out of the log. A failure
// to write the log is shown in a warning box and never reaches the caller.
void LogReadWriteError(const std::string& message, bool show);

// The date of this build as "yyyy/mm/dd".
std::string ProgramVersionDate();

}  // namespace vyr
