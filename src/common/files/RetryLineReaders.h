// Reading text files that another program may hold open (replies, results
// and logs of the VAN and EDI programs), with retries, and renaming a file
// by force.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Renames, making the file writable and trying again when the first rename
// left it in place; errors are ignored.
void ForceRenameFile(const std::string& oldName, const std::string& newName);

// The file's lines, each ended by LF with one CR before it dropped; a last
// line without LF is not taken. Up to 6 attempts: a file that does not open
// is copied to its name + "2" and the copy read, or the reader waits 3
// seconds. False (the list untouched) when the file does not exist, false
// (the list empty) when no attempt opened it.
bool LoadTerminatedLinesRetry(const std::string& fileName, std::vector<std::string>& lines);

// The same, dropping every CR and taking a last non-empty line without LF.
bool LoadTextLinesRetry(const std::string& fileName, std::vector<std::string>& lines);

}  // namespace vyr
