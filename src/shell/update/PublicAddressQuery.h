// The question "which address does the service host see this workstation
// from?": the socket form of the service channel with the command "GIP",
// tried on the configured port and once more on its fallback port. When
// the fallback port fails too, the user is warned with the system's error
// number; a port without fallback reports its failure as an error.
#pragma once

#include <optional>
#include <string>

#include "shell/update/ServiceChannel.h"

namespace vyr {

struct PublicAddressAnswer {
  std::optional<std::string> Address;  // the host's reply, URL-decoded, as it came
  int LastPort = 0;                    // the port asked last
  std::string Failure;                 // the message for the user when no answer came
  int FailureType = 0;                 // its box: mtWarning, or mtError without a fallback port
};

PublicAddressAnswer QueryPublicAddress(const ServiceChannelSettings& settings);

}  // namespace vyr
