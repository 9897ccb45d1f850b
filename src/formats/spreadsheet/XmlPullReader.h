// A pull reader of the XML of large workbook parts (sheets, shared
// strings): it walks the text element by element without building a tree,
// so a part takes no memory beyond its own bytes and what the caller keeps.
// Comments, processing instructions and the document type are passed over;
// CDATA sections are text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vyr::spreadsheet {

class XmlPullReader {
 public:
  enum class Token { StartElement, EndElement, Text, End, Error };

  explicit XmlPullReader(std::string_view xml) : xml_(xml) {}

  // The next token; an element written as "<a/>" gives its start and then
  // its end. Error for text that is no well-formed markup (the reading stops).
  Token Next();
  // The element's name without its namespace prefix (start and end tokens).
  std::string_view LocalName() const { return localName_; }
  // An attribute of the current start element by its local name, its
  // entities decoded; empty when missing.
  std::string Attribute(std::string_view localName) const;
  // The text of the current Text token, its entities decoded (UTF-8).
  std::string Text() const;
  // Where the next token starts; after Error, where the token that failed
  // starts (a reader of a part unpacked in pieces goes on from there).
  std::size_t Position() const { return position_; }

 private:
  Token StartTag(std::size_t open);

  std::string_view xml_;
  std::size_t position_ = 0;
  std::string_view localName_;
  std::string_view attributes_;
  std::string_view text_;
  bool cdata_ = false;
  bool pendingEnd_ = false;
};

// Replaces the entities of XML text (the five named ones and character
// references) with their characters; an unknown entity stays as it is.
std::string DecodeXmlEntities(std::string_view text);

}  // namespace vyr::spreadsheet
