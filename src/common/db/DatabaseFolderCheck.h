// The local database (one SQLite file) serves one workstation: a database
// folder on a network file system is reported at start-up, since SQLite's
// locks do not hold across NFS or SMB mounts and the file can be damaged.
#pragma once

#include <string>

namespace vyr {

// "NFS", "SMB" or "CIFS" for a file system magic number of statfs, empty for
// any other.
std::string NetworkFileSystemName(unsigned long long magic);

// The network file system the folder (or, before it exists, its nearest
// existing parent) lies on; empty for a local one.
std::string NetworkFileSystemOf(const std::string& folder);

// The start-up warning (Big5) for a local-mode database folder on a network
// file system; empty when the folder is local.
std::string LocalDatabaseFolderWarning(const std::string& folder);

// The same for the main alias: empty unless it is a local database whose
// folder lies on a network file system.
std::string CheckLocalDatabaseFolder();

}  // namespace vyr
