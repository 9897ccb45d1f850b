/*
 * Writes the pieces shared by the partner requests into a PartnerDocument: place groups, attached
 * files and the SOAP lines around a request body. Head and tail open and close the same elements,
 * so a caller writes both with one operation name and puts the body between them. An empty setting
 * or an unreadable file throws std::runtime_error, which ends the building of the request.
 */
#include "edi/etrade/partners/HalvarElements.h"

#include <stdexcept>

#include "common/datafile/DataFilePaths.h"
#include "common/files/Base64.h"
#include "common/files/XmlText.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

void HalvarPlace(PartnerDocument& doc, const char* tag, int codeEntry, int nameEntry) {
  // With nameEntry 0 the code alone decides; otherwise either value is enough to write the group.
  if (doc.Header().Value(codeEntry).empty() && (nameEntry == 0 || doc.Header().Value(nameEntry).empty()))
    return;
  doc.Open(1, tag);
  doc.Element(2, "locationCode", codeEntry);
  if (nameEntry > 0) doc.Element(2, "locationName", nameEntry);
  doc.Close(1, tag);
}

std::string HalvarSetting(const std::string& value, const char* key) {
  if (value.empty()) throw std::runtime_error("尚未設定 Halvar 的 "_b5 + key + " !"_b5);
  return value;
}

namespace {

// Never an empty content: a file that cannot be read stops the request.
std::string HalvarAttachmentContent(const std::string& file) {
  try {
    return FileToBase64(file);
  } catch (const std::exception&) {
    throw std::runtime_error("無法讀取附加檔案 ["_b5 + file + "] !"_b5);
  }
}

}  // namespace

void HalvarAttachments(PartnerDocument& doc, const std::vector<std::string>& files, bool content,
                       bool contentFirst) {
  // Starts at 1 because entry 0 is the request file itself, which WriteHalvarRequestXML writes. A
  // list of one entry or none adds nothing.
  for (std::size_t i = 1; i < files.size(); ++i) {
    doc.Open(1, "attachFile");
    const std::string name = NameOfPath(files[i]);
    if (content && contentFirst) doc.Fixed(2, "content", HalvarAttachmentContent(files[i]));
    doc.Fixed(2, "fileName", name);
    if (content && !contentFirst) doc.Fixed(2, "content", HalvarAttachmentContent(files[i]));
    doc.Close(1, "attachFile");
  }
}

void SoapEnvelopeHead(PartnerDocument& doc, const std::string& apiNamespace, const std::string& operation) {
  doc.Raw("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  // The namespace lands inside a quoted attribute and so is escaped for XML.
  doc.Raw("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:api=\"" +
          EscapeXmlText(HalvarSetting(apiNamespace, "HVMRApiNamespace")) + "\">");
  doc.Raw("   <soapenv:Header/>");
  doc.Raw("   <soapenv:Body>");
  doc.Raw("      <" + operation + ">");
  doc.Raw("         <arg0>");
}

void SoapEnvelopeTail(PartnerDocument& doc, const std::string& operation) {
  doc.Raw("         </arg0>");
  doc.Raw("      </" + operation + ">");
  doc.Raw("   </soapenv:Body>");
  doc.Raw("</soapenv:Envelope>");
}

}  // namespace vyr
