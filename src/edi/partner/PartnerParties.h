// The parties of the partner system (VURole): the labels of their fields,
// the fields a party must have and the cleaning of typed texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vyr {

struct PartyField {
  const char* Field;
  std::string Label;  // Big5
};

// Every field of VURole with its label, in the form's order.
const std::vector<PartyField>& PartyFields();
// The fields tested before a party is stored, in their order.
const std::vector<std::string>& RequiredPartyFields();

// The text without leading and trailing blanks and control characters.
std::string CleanPartyText(const std::string& text);

// The first required field whose (cleaned) text is empty, and the message
// naming its label; Field empty when the party may be stored.
struct PartyCheck {
  std::string Field;
  std::string Message;
};
PartyCheck CheckPartyFields(const std::function<std::string(const std::string& field)>& textOf);

}  // namespace vyr
