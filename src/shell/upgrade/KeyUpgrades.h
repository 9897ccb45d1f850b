// Primary-key rebuilds of the start-up pass: tariff codes keyed by code and
// start date, VAN accounts keyed by VAN, mode and name.
#pragma once

#include <string>

#include "shell/upgrade/UpgradePass.h"

namespace vyr {

// Rebuilds the key of the table when the first index whose fields are one of
// the two lists is the old one. Failures set Failed.
void UpgradeTableKey(UpgradePass& pass, const std::string& table, const std::string& oldKey,
                     const std::string& newKey);

// CCCode: "CCCode" becomes "CCCode;StartDate".
void UpgradeCCCodeKey(UpgradePass& pass);
// XFTPID (when it exists): "VAN;XMode" becomes "VAN;XMode;CName".
void UpgradeXFTPIDKey(UpgradePass& pass);

}  // namespace vyr
