/*
 * Chooses between escaping a value and rebuilding the CDATA section the template puts around it;
 * the section is rebuilt only when both prefix and suffix are exactly its two marks.
 */
#include "formats/xmlmessage/XmlOutputText.h"

namespace vyr {

std::string XmlElementText(std::string_view text, std::string_view prefix, std::string_view suffix) {
  if (prefix != kCDataOpen || suffix != kCDataClose) return EscapeXmlText(text);
  if (text.empty()) return {};
  // A value that already brings its own marks loses them here, so that the section is not wrapped
  // twice.
  std::string_view inner = text;
  if (inner.substr(0, kCDataOpen.size()) == kCDataOpen) inner.remove_prefix(kCDataOpen.size());
  if (inner.size() >= kCDataClose.size() && inner.substr(inner.size() - kCDataClose.size()) == kCDataClose)
    inner.remove_suffix(kCDataClose.size());
  return std::string(kCDataOpen) + CDataContent(inner) + std::string(kCDataClose);
}

}  // namespace vyr
