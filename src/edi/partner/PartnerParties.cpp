/*
 * Supplies the field labels of a party and checks that its required fields are filled.
 * CheckPartyFields asks the caller for each text through a callback, so it works without knowing
 * where the texts are kept. It walks the required list and takes the label for the message from
 * the full field list, which ties the two lists together by field name.
 */
#include "edi/partner/PartnerParties.h"

#include "edi/partner/PartnerMessageEntry.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

const std::vector<PartyField>& PartyFields() {
  // Built once on first use and kept for the whole run, so callers may hold the reference. The
  // labels are UTF-8 literals and are converted to Big5 here, the encoding of the messages they go
  // into.
  static const std::vector<PartyField> fields = [] {
    std::vector<PartyField> all;
    for (const auto& [field, label] :
         std::initializer_list<std::pair<const char*, const char*>>{{"Customer", "交易伙伴"},
                                                                    {"FromOrTo", "FromRole/ToRole"},
                                                                    {"OrganizationCode", "組織代碼"},
                                                                    {"GlobalCountryCode", "組織所在國家代碼"},
                                                                    {"OrganizationSubCode", "被定義代碼"},
                                                                    {"OrganizationBriefName", "組織簡稱"},
                                                                    {"OrganizationName", "組織名稱"},
                                                                    {"AddressLine1", "地址行一"},
                                                                    {"AddressLine2", "地址行二"},
                                                                    {"AddressLine3", "地址行三"},
                                                                    {"CityName", "城市名稱"},
                                                                    {"StateName", "省或州"},
                                                                    {"CountryName", "國名"},
                                                                    {"CountryCode", "國家代碼"},
                                                                    {"NationalPostalCode", "郵遞區號"},
                                                                    {"ContactCode", "聯絡人代碼"},
                                                                    {"ContactName", "聯絡人名稱"},
                                                                    {"ContactEmail", "聯絡人Email"},
                                                                    {"ContactTelNo", "聯絡人電話"},
                                                                    {"ContactFaxNo", "聯絡人傳真"}})
      all.push_back({field, Utf8ToBig5(label)});
    return all;
  }();
  return fields;
}

// The order decides which gap is reported first when several fields are empty.
const std::vector<std::string>& RequiredPartyFields() {
  static const std::vector<std::string> fields = {
      "Customer",         "FromOrTo",           "GlobalCountryCode", "OrganizationCode",
      "OrganizationName", "AddressLine1",       "CityName",          "CountryName",
      "CountryCode",      "NationalPostalCode", "ContactCode",       "ContactName"};
  return fields;
}

std::string CleanPartyText(const std::string& text) { return Trim(text); }

PartyCheck CheckPartyFields(const std::function<std::string(const std::string& field)>& textOf) {
  for (const std::string& field : RequiredPartyFields()) {
    // The text is cleaned before the test, so a field holding only blanks counts as empty.
    if (!CleanPartyText(textOf(field)).empty()) continue;
    // A required name must also stand in PartyFields; without a label there, an empty field would
    // be passed over without a message.
    for (const PartyField& known : PartyFields())
      if (field == known.Field) return {field, RequiredFieldMessage(known.Label)};
  }
  // An empty Field is the sign that nothing is lacking.
  return {};
}

}  // namespace vyr
