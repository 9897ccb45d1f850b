// The service host announces its addresses in its plain-TCP replies
// ("text;host;ftp"). The announcement is kept for the settings dialog to
// offer; an unauthenticated reply never rewrites the stored addresses.
#pragma once

#include <string>

namespace vyr {

// The addresses announced by the last reply that named ones different from
// the stored MorvekHostIP and MorvekFTPIP (empty when none).
struct HostAnnouncement {
  std::string HostIP;
  std::string FTPIP;
};
const HostAnnouncement& LastHostAnnouncement();
void ClearHostAnnouncement();

// The text part of a reply "text;host;ftp" (the whole reply without ";");
// records announced addresses that differ from the stored ones.
std::string ApplyHostAddressesFromReply(const std::string& reply);

}  // namespace vyr
