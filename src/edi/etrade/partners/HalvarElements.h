// The pieces the Halvar requests share: element tables, groups, places,
// attached files and the SOAP envelope.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "edi/etrade/partners/PartnerElements.h"

namespace vyr {

struct HalvarElement {
  const char* Tag;
  int Entry;
  const char* Code;
};

template <std::size_t N>
void HalvarElements(PartnerDocument& doc, int level, const HalvarElement (&elements)[N]) {
  for (const HalvarElement& element : elements) doc.Element(level, element.Tag, element.Entry, element.Code);
}

template <std::size_t N>
void HalvarGroup(PartnerDocument& doc, const char* tag, const HalvarElement (&elements)[N]) {
  doc.Open(1, tag);
  HalvarElements(doc, 2, elements);
  doc.Close(1, tag);
}

// A place group of its code (and name, entry 0 for none), written only
// when one of them is given.
void HalvarPlace(PartnerDocument& doc, const char* tag, int codeEntry, int nameEntry);

// The setting's value; std::runtime_error naming the setting when empty.
std::string HalvarSetting(const std::string& value, const char* key);

// One attachFile group per file from the second entry of the list: the
// name, and for the SOAP requests the Base64 content before or after it.
// std::runtime_error naming a file that cannot be read.
void HalvarAttachments(PartnerDocument& doc, const std::vector<std::string>& files, bool content,
                       bool contentFirst);

void SoapEnvelopeHead(PartnerDocument& doc, const std::string& apiNamespace, const std::string& operation);
void SoapEnvelopeTail(PartnerDocument& doc, const std::string& operation);

}  // namespace vyr
