// Message lines read by a strict XML parser: Qt's stream reader refuses
// control bytes and stray markup, as every conforming parser does.
#pragma once

#include <QByteArray>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "platform/text/TextCodec.h"

namespace vyr::test {

// The texts of the elements, by element name, in document order.
using ElementTexts = std::map<std::string, std::vector<std::string>>;

// The parser's complaint about the Big5 lines read as one UTF-8 document,
// empty when they are well-formed; texts (when given) gets every element's
// text.
inline std::string StrictXmlError(const std::vector<std::string>& lines, ElementTexts* texts = nullptr) {
  std::string document;
  for (const std::string& line : lines) document += Big5ToUtf8(line) + "\n";
  QXmlStreamReader reader(QByteArray::fromStdString(document));
  std::vector<std::string> open;
  std::string text;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        open.push_back(reader.name().toString().toStdString());
        text.clear();
        break;
      case QXmlStreamReader::EndElement:
        if (texts && text.find_first_not_of(" \n") != std::string::npos)
          (*texts)[open.back()].push_back(text);
        text.clear();
        open.pop_back();
        break;
      case QXmlStreamReader::Characters: text += reader.text().toString().toStdString(); break;
      default: break;
    }
  }
  return reader.hasError()
             ? reader.errorString().toStdString() + " at line " + std::to_string(reader.lineNumber())
             : std::string();
}

}  // namespace vyr::test
