// The trade bureau's firm look-up by business number (TGetTWCOFrm), reached
// through a hook: the windows that fill a firm or a manufacturer from it call
// QueryFirmByWeb.
#pragma once

#include <functional>
#include <string>

#include "common/HookSet.h"

namespace vyr {

// What the look-up found of a firm; empty fields are unknown.
struct FirmLookupResult {
  std::string CName;
  std::string EName;
  std::string CAddress;
  std::string EAddress;
  std::string Boss;  // the responsible person
  std::string TelNo;
  std::string TelNo2;
  std::string FaxNo;
  std::string EMail;
};

struct FirmLookupHooks {
  // The firm of a checked business number; 1 when found, anything else when
  // not (the look-up has said why).
  std::function<int(const std::string& businessNo, FirmLookupResult& firm)> QueryFirmByWebHelper;
};
template <>
HookSet<FirmLookupHooks>& HooksOf<FirmLookupHooks>();

// The installed look-up; without one it says that the look-up is not
// available yet and gives 0.
int QueryFirmByWeb(const std::string& businessNo, FirmLookupResult& firm);

}  // namespace vyr
