// The pieces the firm selection dialogs and listings share: choosing the
// listed firms that the last search found, and joining address lines into
// one printed text.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// Which of the listed codes the last search found (exact, whole codes; the
// search's order and the list's order do not matter).
std::vector<bool> CodesFoundBySearch(const std::vector<std::string>& listed,
                                     const std::vector<std::string>& searchCodes);

// The lines of a memo as one text: each trimmed, empty lines left out, a
// line beginning with an ASCII character set off by one blank, Chinese lines
// joined without one.
std::string JoinAddressLines(const std::string& memo);

// The shipping address of a foreign firm's card: every line as stored
// followed by one blank, a line beginning with an ASCII character preceded
// by one more blank when text stands before it.
std::string JoinShipAddressLines(const std::string& memo);

}  // namespace vyr
