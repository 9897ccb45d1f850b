/*
 * Keeps one process-wide set of firm look-up hooks and passes a query to the installed one;
 * without one it shows a notice and returns 0 with firm untouched.
 */
#include "refdata/FirmLookupHooks.h"

#include "common/MessageBox.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

template <>
HookSet<FirmLookupHooks>& HooksOf<FirmLookupHooks>() {
  static HookSet<FirmLookupHooks> hooks;
  return hooks;
}

int QueryFirmByWeb(const std::string& businessNo, FirmLookupResult& firm) {
  const auto& query = HooksOf<FirmLookupHooks>().Installed().QueryFirmByWebHelper;
  if (query) return query(businessNo, firm);
  ShowMessageBox("國貿局廠商資料查詢尚未提供 !"_b5, mtInformation, mbOK);
  return 0;
}

}  // namespace vyr
