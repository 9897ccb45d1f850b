// The text of a network socket error, found by the error number that the
// message of a failed connection carries ("Socket Error # 10061", "(10054)").
#pragma once

#include <string>

namespace vyr {

// "(10061) Connection refused" and the other 49 socket error texts; empty for
// a message whose number is none of them.
std::string SocketErrorText(const std::string& errorMessage);

}  // namespace vyr
