// Network drives of the installation (table VRDisk: drive letter, share, user
// name and password per row), connected at start-up through the desktop's
// own mounter (gio), which needs no administrator: there are no drive
// letters here, so a drive is missing when its share cannot be reached.
#pragma once

#include <string>

namespace vyr {

// The mounter's location of a share: "\\server\share\folder" (or with "/")
// becomes "smb://server/share/folder"; a location with a scheme stays.
std::string ShareLocation(const std::string& share);

// Looks at every VRDisk row with a share; when some cannot be reached, notes
// them in VYRError.Log (letter, share and user name, never the password) and
// asks the mounter to connect each, its credentials given on the mounter's
// input from an owner-only file removed afterwards. Failures are ignored: a share still missing is found at
// the next start. True when some share was missing.
bool MapVirtualDrives();

}  // namespace vyr
