// File names of what the program writes (exported forms, PDF and picture
// files, messages, batch exports), built from the users' patterns, and the
// running numbers that keep them from colliding with files already present.
#pragma once

#include <string>

#include "platform/system/Clock.h"

namespace vyr {

// The folder (with the delimiter appended) and the name built from pattern,
// or the name alone with nameOnly. mode 0 names without a data file, mode 1
// from the open data file (or Global.ExportNameDataFolder); kind "2" numbers
// by the file registry, any other kind by the folder's files. fileName names
// the file for 匯出檔/檔案名稱 (empty: the open data file); date above 0
// wins over the declaration date of the header. Every value taken from the
// data file or a database is made safe for a file name first.
std::string BuildExportFileName(int mode, const std::string& folder, const std::string& pattern,
                                const std::string& kind, const std::string& fileName, bool nameOnly,
                                TDateTime date);

// The next free number among the files of folder matching pattern ("*" the
// number's place): the largest number found after the prefix plus one,
// zero-padded and cut to the last digits characters.
std::string NextFileNumber(const std::string& folder, const std::string& pattern, int digits);

// The same from the file names of the registry (FileMgr), "%" the number's place.
std::string NextFileMgrNumber(const std::string& pattern, int digits);

}  // namespace vyr
