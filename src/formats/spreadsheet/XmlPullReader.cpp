/*
 * Splits XML text into tokens that are views into the caller's text, so that text must outlive the
 * reader; its Attribute and Text build new strings. Next moves position_ forward and hands a start
 * tag to StartTag, which keeps the name and the raw attribute text. Attribute and Text decode on
 * demand from what the last start tag or text left behind, so a caller asks for them before moving
 * on. Markup that is cut short gives Error and leaves position_ at its '<'. Whether an end tag
 * fits the open element is left to the caller.
 */
#include "formats/spreadsheet/XmlPullReader.h"

#include <cstdint>
#include <cstdlib>

namespace vyr::spreadsheet {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "r:id" gives "id"; a name without a colon comes back whole.
std::string_view WithoutPrefix(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The caller has already limited code to 1 through 0x10FFFF, so four bytes are enough for the last
// branch. U+4E2D takes the three-byte branch and gives E4 B8 AD.
void AppendUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string DecodeXmlEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::size_t semicolon = text.find(';', i);
    // The ';' may stand at most 12 characters after the '&', which leaves room for "&#x10FFFF;"
    // with its ';' 9 on. Otherwise the '&' is kept and the scan goes on with the next character,
    // so the rest is copied as plain text.
    if (semicolon == std::string_view::npos || semicolon - i > 12) {
      out += '&';
      continue;
    }
    const std::string_view name = text.substr(i + 1, semicolon - i - 1);
    char named = 0;
    if (name == "amp") named = '&';
    if (name == "lt") named = '<';
    if (name == "gt") named = '>';
    if (name == "quot") named = '"';
    if (name == "apos") named = '\'';
    if (named != 0) {
      out += named;
    } else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string digits(name.substr(hex ? 2 : 1));
      char* end = nullptr;
      const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      // A number with trailing characters is refused whole: "&#12a;" stops at the 'a' and stays as
      // written.
      if (digits.empty() || *end != '\0' || code == 0 || code > 0x10FFFF) {
        out += '&';
        continue;
      }
      AppendUtf8(static_cast<std::uint32_t>(code), out);
    } else {
      out += '&';
      continue;
    }
    // Going on after the ';' means text is decoded once: "&amp;lt;" becomes "&lt;" and not "<".
    i = semicolon;
  }
  return out;
}

XmlPullReader::Token XmlPullReader::Next() {
  // The second half of "<a/>": localName_ still holds the name its start tag set.
  if (pendingEnd_) {
    pendingEnd_ = false;
    return Token::EndElement;
  }
  for (;;) {
    if (position_ >= xml_.size()) return Token::End;
    if (xml_[position_] != '<') {
      const std::size_t open = xml_.find('<', position_);
      const std::size_t end = open == std::string_view::npos ? xml_.size() : open;
      text_ = xml_.substr(position_, end - position_);
      cdata_ = false;
      position_ = end;
      return Token::Text;
    }
    const std::string_view rest = xml_.substr(position_);
    // Moves position_ only when close is found, so after a failure Position still gives the start
    // of the token.
    const auto skipTo = [this](std::string_view close) {
      const std::size_t end = xml_.find(close, position_);
      if (end == std::string_view::npos) return false;
      position_ = end + close.size();
      return true;
    };
    // Comments and CDATA also begin with "<!", so they must be tested before the document type.
    if (rest.starts_with("<!--")) {
      if (!skipTo("-->")) return Token::Error;
    } else if (rest.starts_with("<![CDATA[")) {
      const std::size_t end = xml_.find("]]>", position_ + 9);
      if (end == std::string_view::npos) return Token::Error;
      text_ = xml_.substr(position_ + 9, end - position_ - 9);
      cdata_ = true;
      position_ = end + 3;
      return Token::Text;
    } else if (rest.starts_with("<?")) {
      if (!skipTo("?>")) return Token::Error;
    } else if (rest.starts_with("<!")) {
      // A document type; an internal subset in brackets is passed over whole.
      const std::size_t bracket = xml_.find('[', position_);
      const std::size_t close = xml_.find('>', position_);
      // Declarations in the subset have a '>' of their own, so the first one does not end the
      // document type. When no '>' follows, close is npos and the bracket still counts as the
      // earlier.
      if (bracket != std::string_view::npos && bracket < close) {
        if (!skipTo("]>")) return Token::Error;
      } else if (!skipTo(">")) {
        return Token::Error;
      }
    } else if (rest.starts_with("</")) {
      const std::size_t close = xml_.find('>', position_);
      if (close == std::string_view::npos) return Token::Error;
      std::string_view name = xml_.substr(position_ + 2, close - position_ - 2);
      while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
      localName_ = WithoutPrefix(name);
      position_ = close + 1;
      return Token::EndElement;
    } else {
      return StartTag(position_);
    }
  }
}

XmlPullReader::Token XmlPullReader::StartTag(std::size_t open) {
  // The tag ends at the first '>' outside a quoted attribute value.
  char quote = 0;
  std::size_t close = open + 1;
  for (; close < xml_.size(); ++close) {
    const char c = xml_[close];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  if (close >= xml_.size()) return Token::Error;
  std::string_view inside = xml_.substr(open + 1, close - open - 1);
  // For <c r="A1"/> the name becomes "c", the '/' is kept out of attributes_, and the next call to
  // Next gives the end.
  pendingEnd_ = !inside.empty() && inside.back() == '/';
  if (pendingEnd_) inside.remove_suffix(1);
  std::size_t nameEnd = 0;
  while (nameEnd < inside.size() && !IsSpace(inside[nameEnd])) ++nameEnd;
  if (nameEnd == 0) return Token::Error;
  localName_ = WithoutPrefix(inside.substr(0, nameEnd));
  attributes_ = inside.substr(nameEnd);
  position_ = close + 1;
  return Token::StartElement;
}

std::string XmlPullReader::Attribute(std::string_view localName) const {
  std::size_t i = 0;
  while (i < attributes_.size()) {
    while (i < attributes_.size() && IsSpace(attributes_[i])) ++i;
    const std::size_t nameStart = i;
    while (i < attributes_.size() && attributes_[i] != '=' && !IsSpace(attributes_[i])) ++i;
    const std::string_view name = attributes_.substr(nameStart, i - nameStart);
    while (i < attributes_.size() && (IsSpace(attributes_[i]) || attributes_[i] == '=')) ++i;
    if (i >= attributes_.size()) break;
    const char quote = attributes_[i];
    // A value without quotes ends the search, and the attribute counts as missing.
    if (quote != '"' && quote != '\'') break;
    const std::size_t valueEnd = attributes_.find(quote, i + 1);
    if (valueEnd == std::string_view::npos) break;
    // The first attribute whose local name fits wins, so a search for "id" also finds "r:id".
    if (!name.empty() && WithoutPrefix(name) == localName)
      return DecodeXmlEntities(attributes_.substr(i + 1, valueEnd - i - 1));
    i = valueEnd + 1;
  }
  return {};
}

std::string XmlPullReader::Text() const {
  // Line ends read as one line feed, as in any XML reader; a carriage return
  // written as a reference stays.
  std::string lines;
  lines.reserve(text_.size());
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] != '\r') {
      lines += text_[i];
      continue;
    }
    lines += '\n';
    if (i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
  }
  // CDATA text is not decoded: "&lt;" in such a section stays four characters.
  return cdata_ ? lines : DecodeXmlEntities(lines);
}

}  // namespace vyr::spreadsheet
