// Commands of the header/footer editor's menus that decide something before
// or without a window: the required-fields check, the condensed-declaration
// number of the domestic firm and the address of the clearance-service page.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The required entries of the form checked at the level of the master
// form's FM46 parameter; the problem lines, empty when all is well.
std::vector<std::string> RequiredEntryProblems(int formNo);

// The memo line "濃縮申報書編號：" + the condensed-declaration number of the
// domestic firm whose code is shortName (the value of EY93); empty after a
// warning when the firm is missing or has no number.
std::string CondensedNumberLine(const std::string& shortName);

// The clearance-service page of the transport mode (DGOCAirList in air mode,
// DGOCSeaList in sea mode); empty, after a message, when none is set. Only
// http and https addresses are handed to the browser: anything else is
// refused (reported).
std::string ClearanceServiceAddress();

// Opens the address in the desktop's browser (xdg-open); false when it
// could not be started (reported).
bool OpenInBrowser(const std::string& address);

}  // namespace vyr
