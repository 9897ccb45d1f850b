// An XML data file shown as text in the encoding the user chooses, so that
// a conversion table can be written against it: read by an XML parser,
// written out again indented under a UTF-8 declaration, in Big5 lines.
#pragma once

#include <string>
#include <vector>

namespace vyr {

enum class XmlPreviewEncoding { None, Ansi, Utf8, Utf16LE, Utf16BE };

struct XmlPreview {
  bool Ok = false;
  std::string Error;               // Big5, when not Ok
  std::vector<std::string> Lines;  // what the memo shows, in Big5
  std::string SavedText;           // the whole document in UTF-8, as it is saved
};

// Reads the file in the encoding (ANSI meaning Big5). The shown lines leave
// out the written declaration when the file's own first line has no "<?";
// every two blanks of the indent become four.
XmlPreview PreviewXmlFile(const std::string& fileName, XmlPreviewEncoding encoding);

// True when the file's first line names UTF-8.
bool XmlFileDeclaresUtf8(const std::string& fileName);

}  // namespace vyr
