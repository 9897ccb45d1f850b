// Settings of the user accounts in section System of VYR.INI: the service
// account of the support staff and the work factors of the password hashes.
#pragma once

#include <string>

namespace vyr {

// The support staff's account, which logs in without a row of VYRPSW with
// every right. Keys: "ServiceAccount" (a No-key: on unless "No"),
// "ServiceAccountID" (default "TopVYR") and "ServiceAccountHash" (a password
// hash; the default is the hash of the support password the program always
// had). A row of VYRPSW with the same id always takes precedence.
struct ServiceAccountSettings {
  bool On = true;
  std::string ID;
  std::string PasswordHash;
};
ServiceAccountSettings ReadServiceAccountSettings();

// The operator name of a service-account login.
std::string ServiceAccountOPName();

// Reads "PasswordHashOps" and "PasswordHashMemory" (bytes) into the
// program-wide state when they hold a value; 0 stands for the library's
// interactive limits, which are also the default.
void LoadPasswordHashSettings();

}  // namespace vyr
