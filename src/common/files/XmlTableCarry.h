// What one XML conversion table leaves to the next one read in this run: a
// table that names no date or time pattern reads by those of the table before.
#pragma once

#include <string>

namespace vyr {

struct XmlTableCarry {
  std::string DatePattern;
  std::string TimePattern;
  // The element names of "::3B18::" (container, test, name, content) and of
  // "::IF::" (scope, test); their values are never carried.
  std::string AttachmentElements[4];
  std::string ConditionElements[2];
};

XmlTableCarry& CarriedXmlTableSettings();

// Starts the run's XML conversion tables from empty patterns again.
void ForgetCarriedXmlTableSettings();

}  // namespace vyr
