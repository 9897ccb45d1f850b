// The documents of the insurer Mirtan (KOVA): the insurance proposal of a
// declaration and the broker's and a customer's master data.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class PartnerHeader;

// The document of the exchange kind (0 the proposal, 1 the broker data, 2
// the customer data). The master-data documents name the insurer by
// receiverID; std::runtime_error naming the setting KOVAReceiverID when it
// is empty, and for an unknown kind.
std::vector<std::string> MirtanInsuranceLines(const PartnerHeader& header, int exchangeKind,
                                              const std::string& receiverID);

// Writes the document of the work folder's header to the file; true, or
// std::runtime_error when it cannot be built or written.
bool WriteMirtanInsuranceXML(const std::string& workFolder, int exchangeKind, const std::string& receiverID,
                             const std::string& fileName);

}  // namespace vyr
