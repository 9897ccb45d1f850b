/*
 * Splits a reply into its text and two announced addresses, and keeps the addresses in one static
 * record for later reading or clearing. The settings in Global are only compared with, not
 * changed.
 */
#include "common/system/HostAddresses.h"

#include "common/Global.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

HostAnnouncement& Announcement() {
  static HostAnnouncement announcement;
  return announcement;
}

}  // namespace

const HostAnnouncement& LastHostAnnouncement() { return Announcement(); }

void ClearHostAnnouncement() { Announcement() = HostAnnouncement{}; }

std::string ApplyHostAddressesFromReply(const std::string& reply) {
  // Addresses are ASCII; the text part may be Big5, but ";" (0x3B) is never
  // a trail byte.
  const std::size_t first = reply.find(';');
  if (first == std::string::npos) return reply;
  const std::string rest = reply.substr(first + 1);
  const std::size_t second = rest.find(';');
  // Addresses are recorded only when both separators are present: "OK;hostA;ftpB" can record two,
  // "OK;hostA" records none, and both return "OK".
  if (second != std::string::npos) {
    const std::string host = Trim(rest.substr(0, second));
    const std::string ftp = Trim(rest.substr(second + 1));
    if (!host.empty() && host != Global.MorvekHostIP) Announcement().HostIP = host;
    if (!ftp.empty() && ftp != Global.MorvekFTPIP) Announcement().FTPIP = ftp;
  }
  return reply.substr(0, first);
}

}  // namespace vyr
