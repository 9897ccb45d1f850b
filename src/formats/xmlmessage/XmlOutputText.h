// Element texts and attribute values as they go into a written XML message:
// every text escaped, and a value the template wraps in a CDATA section kept
// well-formed whatever it holds.
#pragma once

#include <string>
#include <string_view>

#include "common/files/XmlText.h"

namespace vyr {

inline constexpr std::string_view kCDataOpen = "<![CDATA[";
inline constexpr std::string_view kCDataClose = "]]>";

// An element text: when the reference wraps it in "<![CDATA[" and "]]>", the
// section is rebuilt around the protected content; otherwise escaped.
std::string XmlElementText(std::string_view text, std::string_view prefix, std::string_view suffix);

}  // namespace vyr
