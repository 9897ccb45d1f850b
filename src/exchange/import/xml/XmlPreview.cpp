/*
 * Turns an XML file into indented text for display and saving, and tells whether a file's first
 * line names UTF-8. The preview brings the bytes to an encoding the parser is told to use, parses
 * them, sets a UTF-8 declaration and splits the written document into lines. A failure leaves Ok
 * false with a text in Error.
 */
#include "exchange/import/xml/XmlPreview.h"

#include <pugixml.hpp>
#include <sstream>

#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The line up to the first line break (a UTF-8 text here, so not Big5).
std::string FirstXmlLine(const std::string& bytes) {
  const std::size_t end = bytes.find_first_of("\r\n");
  return bytes.substr(0, end);
}

}  // namespace

bool XmlFileDeclaresUtf8(const std::string& fileName) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  // The name is looked for anywhere in the first line, in either case; an unreadable file counts
  // as not UTF-8.
  return Big5UpperCase(FirstXmlLine(bytes)).find("UTF-8") != std::string::npos;
}

XmlPreview PreviewXmlFile(const std::string& fileName, XmlPreviewEncoding encoding) {
  XmlPreview preview;
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) {
    preview.Error = fileName + "\r\n" + "找不到此檔案 !"_b5;
    return preview;
  }
  if (encoding == XmlPreviewEncoding::None) {
    preview.Error = "請先選擇檔案編碼 !"_b5;
    return preview;
  }
  pugi::xml_encoding parseAs = pugi::encoding_utf8;
  if (encoding == XmlPreviewEncoding::Ansi) bytes = Big5ToUtf8(bytes);
  if (encoding == XmlPreviewEncoding::Utf16LE) parseAs = pugi::encoding_utf16_le;
  if (encoding == XmlPreviewEncoding::Utf16BE) parseAs = pugi::encoding_utf16_be;
  // A 16-bit file writes "<?" with a zero byte between.
  const std::string first = FirstXmlLine(bytes);
  // The length 3 is given because a plain literal would end at its zero byte. The pattern 3C 00 3F
  // occurs in both 16-bit byte orders.
  const bool ownDeclaration =
      first.find("<?") != std::string::npos || first.find(std::string("<\0?", 3)) != std::string::npos;
  pugi::xml_document document;
  // The default options drop the declaration, so parse_declaration is needed to keep its node.
  const pugi::xml_parse_result result = document.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration, parseAs);
  if (!result) {
    preview.Error = "XML 檔格式錯誤 : "_b5 + result.description();
    return preview;
  }
  pugi::xml_node declaration = document.first_child();
  if (declaration.type() != pugi::node_declaration)
    declaration = document.prepend_child(pugi::node_declaration);
  // The old encoding is removed first, so the attribute is not written twice and names what save
  // really writes.
  declaration.remove_attribute("encoding");
  if (!declaration.attribute("version")) declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string widened;
    for (std::size_t at = 0; at < line.size(); ++at) {
      // Pairs are widened anywhere in the line, not just in the indent; three blanks become five,
      // a pair giving four and the odd one staying.
      const bool pair = line.compare(at, 2, "  ") == 0;
      widened += pair ? "    " : line.substr(at, 1);
      if (pair) ++at;
    }
    preview.SavedText += widened + "\r\n";
    preview.Lines.push_back(Utf8ToBig5(widened));
  }
  // Only the shown lines lose the declaration; SavedText keeps it.
  if (!ownDeclaration && !preview.Lines.empty()) preview.Lines.erase(preview.Lines.begin());
  preview.Ok = true;
  return preview;
}

}  // namespace vyr
