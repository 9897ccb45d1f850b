// Where the program's update service is and how to reach it: the service
// host and its two channels, the FTP and web addresses of the packages, the
// FTP login, and the public key that every update list must be signed with.
#pragma once

#include <cstdint>
#include <string>

namespace vyr {

struct UpdateServiceSettings {
  std::string ServiceHost;   // MorvekIP
  int ServicePort = 1024;    // RGServerPort: the socket channel
  int LinePort = 0;          // TCPIPServerPort: the line channel when not 0
  std::string FTPHost;       // MorvekFTPIP (the service host when empty)
  std::string FTPHost2;      // MorvekFTPIP2: a secondary host, or the failure marker
  std::string HttpURL;       // MorvekHttpURL, ending in "/"
  bool ActiveMode = false;   // FromMKActiveMode
  bool PassiveMode = false;  // FromMKPassiveMode
  bool DownloadByHttp = false;
  bool FullHistoryCCCode = false;
  std::string FTPUser;      // MorvekFTPUser
  std::string FTPPassword;  // MorvekFTPPassword (owner-only settings)
  std::string PublicKey;    // UpdatePublicKey: Ed25519, 64 hexadecimal digits
  std::string SiteCode;     // SiteCode: 13 characters
};

// Reads section System of the settings (the FTP password from the owner-only
// store); empty keys take their defaults.
UpdateServiceSettings ReadUpdateServiceSettings();

// False while the service host is unset or still the placeholder of a new
// installation (a name under ".invalid", which never resolves).
bool UpdateServerSet(const UpdateServiceSettings& settings);

// Writes MorvekFTPIP2 (not forced).
void SaveSecondaryFTPHost(const std::string& value);

// The issue number of the last update list taken (UpdateListIssue of section
// System; 0 when none was taken yet), and its saving (made at once, since an
// update runs before the main window is up as well).
std::int64_t ReadTakenUpdateListIssue();
bool SaveTakenUpdateListIssue(std::int64_t issue);

}  // namespace vyr
