// The XML-to-FTP rule after a form printed: the declaration's XML message
// written by the rule's conversion table and uploaded to its FTP server.
#pragma once

#include <string>

namespace vyr {

// The key of the rule's password in the owner-only store (section System).
inline constexpr const char* kXmlFtpPasswordKey = "AutoSendXMLToFTPPassword";

// The setting as kept from now on: a password written in the rule moves
// into the owner-only store and leaves VYR.INI; returns the rule without it.
std::string SecureXmlFtpRule(const std::string& setting);

// For the rule's form: writes the XML file from the open data file and
// uploads it; true only when the upload was confirmed, with the XML file's
// base name. Every failure is told to the user; the local XML file is
// deleted (where the rule says so) only after a confirmed upload.
bool SendXmlFileToFtp(const std::string& setting, const std::string& formRef, std::string& baseName);

}  // namespace vyr
