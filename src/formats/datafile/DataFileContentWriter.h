// Writing the content of a working set as the bytes of a data file (.DBD)
// into a file the save procedure has created: the options, CB22D, Entry and
// the body tables, or, in header-only mode, the side files of header-only
// reading around a freshly written Entry block.
#pragma once

#include <string>

#include "common/files/ContainerFile.h"

namespace vyr::datafile {

// How WriteDBDContent reaches the file.
enum DataFileWriteMode {
  kWriteBuffered = 1,  // through the container file writer's buffer to fileHandle
  kWriteRaw = 2,       // every field with its own system write to rawHandle
};

// Writes the working set of folder into the open file of mode (fileHandle for
// kWriteBuffered, rawHandle for kWriteRaw) and closes that handle. True only
// when every write, the final flush and the close succeeded; after the first
// failure nothing more is written. baseName is the target's file name without
// extension: header-only writing takes Header<baseName>.BIN and
// Footer<baseName>.BIN of folder around the Entry block, and fails (after
// about five seconds of waiting) when one of them is missing.
//
// Trailing empty rows of the body tables are removed from the tables
// themselves. The item F10 values are collected into Global.SavedF10Values
// when Global.FileMgrHasF10Value is on. Failures are logged in
// ReadWriteFile.Log; in raw mode they are shown too.
bool WriteDBDContent(const std::string& folder, int mode, FileHandle fileHandle, bool headerOnly,
                     FileHandle rawHandle, const std::string& baseName);

// Completes Entry of folder before it is written: the three underline print
// options (10986 to 10988) when absent, and the value labels 10530 and 10532
// after the trade terms of 10016.
void PrepareEntryForSave(const std::string& folder);

}  // namespace vyr::datafile
