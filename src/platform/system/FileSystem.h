// The file system seen from the program's Big5 texts: paths are converted to
// UTF-8 only here, and the folders that stand in for the Windows folders.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vyr {

// The folder separator of this platform; folder texts end with it.
inline constexpr char kPathDelim = '/';

std::filesystem::path ToFsPath(std::string_view big5Path);
std::string FromFsPath(const std::filesystem::path& path);

// The user's configuration and data folders of the program
// ($XDG_CONFIG_HOME/vyr/ and $XDG_DATA_HOME/vyr/), as Big5 folder texts.
std::string UserConfigFolder();
std::string UserDataFolder();

// A file or table name against a mask of "*" and "?", letters compared
// without regard to case.
bool MatchesFileMask(std::string_view name, std::string_view mask);

// True when the Big5 path names an existing folder (an empty text names none).
bool FolderExists(const std::string& folder);

// The system's text for an errno value.
std::string SystemErrorText(int error);

// The running executable's full file name.
std::string ExecutableFile();

}  // namespace vyr
