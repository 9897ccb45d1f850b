/*
 * Holds one carry for the whole run, created on first use and reset in place.
 */
#include "common/files/XmlTableCarry.h"

namespace vyr {

XmlTableCarry& CarriedXmlTableSettings() {
  static XmlTableCarry carry;
  return carry;
}

void ForgetCarriedXmlTableSettings() { CarriedXmlTableSettings() = XmlTableCarry{}; }

}  // namespace vyr
