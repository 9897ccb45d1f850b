/*
 * Keeps each site's password in one shared section under the trimmed code, so blanks around it do
 * not matter; a blank code is refused for writing.
 */
#include "common/system/FtpSitePasswords.h"

#include "common/system/SecretSettings.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

constexpr const char* kFtpSiteSection = "FTPSitePassword";

}  // namespace

std::string ReadFtpSitePassword(const std::string& code) {
  return ReadSecretValue(kFtpSiteSection, Trim(code));
}

bool WriteFtpSitePassword(const std::string& code, const std::string& password) {
  if (Trim(code).empty()) return false;
  return WriteSecretValue(kFtpSiteSection, Trim(code), password);
}

}  // namespace vyr
