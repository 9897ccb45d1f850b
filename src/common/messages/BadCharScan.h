// Before a data file is sent as an XML message, its tables are scanned for
// bytes that the message cannot carry: control characters and a Big5 lead
// byte with no trail byte. The user decides at each finding whether to stop
// the send, ignore the rest or look further.
#pragma once

#include <string>

namespace vyr {

// Body tables that can be scanned.
enum BadCharTable : int { bcItem = 1, bcStatis = 2, bcETrade = 3 };

// Scans the body table of the kind in the work folder, then the header
// fields of Entry. At each bad value a warning asks: Yes stops the check and
// gives false (do not send), OK stops it and gives true, Cancel goes on.
// True unless the user chose Yes.
bool ScanTableForBadChars(const std::string& workPath, int kind);

}  // namespace vyr
