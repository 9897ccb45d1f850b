// Files and folders the program makes where several user accounts work (a
// folder of data files or a database folder given to a group, usually with
// the set-group-id bit): each is left writable to every account that may
// write its folder, whatever the umask of the account that made it, so that
// any of them may save it again.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <system_error>

namespace vyr {

// The read and write bits of the accounts besides the owner that may write
// into folder: its group's when it is group-writable, everyone's when it is
// world-writable without the sticky bit (a folder for everyone's files, as
// /tmp, leaves each file its owner's). 0 when only its owner writes it, or
// it cannot be read.
mode_t FolderSharingBits(const std::filesystem::path& folder);

// The permissions of a file this account makes in folder: what its umask
// leaves of 0666, and the folder's sharing bits.
mode_t NewFileMode(const std::filesystem::path& folder);

// Opens the file behind fd, which lies in folder, to the accounts that may
// write the folder: it gets the folder's group (where the folder is
// group-writable and this account is of that group) and mode with the
// folder's sharing bits (read bits alone for a file marked read-only, which
// its owner may not write). A file of another account is left as it is:
// only its owner may change it.
void ShareOpenFile(int fd, const std::filesystem::path& folder, mode_t mode);

// The same for the file at path, keeping its permissions: for files that
// other code made (a database file, a copy, a log).
void ShareFileWithFolder(const std::filesystem::path& path);

// Creates folder and its missing parents as create_directories does; each
// folder made is opened, as a file is above, to the accounts that may write
// the folder it was made in. False, with error, when folder could not be made.
bool CreateSharedFolders(const std::filesystem::path& folder, std::error_code& error);

}  // namespace vyr
