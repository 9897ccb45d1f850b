#include "formats/xmlmessage/XmlOutputText.h"

#include "platform/text/Big5.h"

namespace vyr {

namespace {

char CleanControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 && c != '\t' && c != '\r' && c != '\n' ? ' ' : c;
}

}  // namespace

std::string EscapeXmlText(std::string_view text) {
  // The escaped characters are all below 0x40, so none is a Big5 trail byte.
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += CleanControl(c); break;
    }
  }
  return out;
}

std::string CDataContent(std::string_view text) {
  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text) cleaned += CleanControl(c);
  // "]" may be the trail byte of a Chinese character: only a "]]>" that
  // starts on a character boundary ends the section.
  return Big5ReplaceAll(cleaned, kCDataClose, "]]]]><![CDATA[>");
}

std::string XmlElementText(std::string_view text, std::string_view prefix, std::string_view suffix) {
  if (prefix != kCDataOpen || suffix != kCDataClose) return EscapeXmlText(text);
  if (text.empty()) return {};
  std::string_view inner = text;
  if (inner.substr(0, kCDataOpen.size()) == kCDataOpen) inner.remove_prefix(kCDataOpen.size());
  if (inner.size() >= kCDataClose.size() && inner.substr(inner.size() - kCDataClose.size()) == kCDataClose)
    inner.remove_suffix(kCDataClose.size());
  return std::string(kCDataOpen) + CDataContent(inner) + std::string(kCDataClose);
}

}  // namespace vyr
