// Network drives of the installation (table VRDisk: drive letter and share
// per row). On this platform shares are mounted by the operating system, so
// the program connects none and keeps no batch file with passwords.
#pragma once

namespace vyr {

// Connecting network drives is not available here: returns false and, when
// VRDisk names drives, notes in VYRError.Log which shares the system is to
// mount (never a user name or password).
bool MapVirtualDrives();

}  // namespace vyr
