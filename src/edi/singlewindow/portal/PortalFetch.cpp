/*
 * Reads the portal's query settings, checks them, builds the page addresses and runs a query's
 * work behind the wait window. A query uses them in this order: ReadPortalSettings,
 * CheckWebQueryFiles, then RunPortalWait around a fetch that takes its addresses from
 * PortalQueryUrl. The window and the fetch share a PortalStop, through which a cancel reaches the
 * work.
 */
#include "edi/singlewindow/portal/PortalFetch.h"

#include <cstdio>

#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/transport/TransferWait.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kWebQuerySection = "WebQuery";

// The value comes in holding the default, which is passed on as the fallback, and goes out holding
// the trimmed setting.
void ReadPortalText(const char* key, std::string& value) {
  value = Trim(ReadSystemINI(kWebQuerySection, key, value));
}

}  // namespace

PortalSettings ReadPortalSettings() {
  PortalSettings settings;
  // Slashes at the end are cut because the default QueryPath begins with one; otherwise the
  // address would hold "//APGQ/LoginFree".
  ReadPortalText("Host", settings.Host);
  while (!settings.Host.empty() && settings.Host.back() == '/') settings.Host.pop_back();
  ReadPortalText("QueryPath", settings.QueryPath);
  ReadPortalText("Locale", settings.Locale);
  ReadPortalText("PageField", settings.PageField);
  ReadPortalText("CAFile", settings.CaFile);
  // Only the kinds in the default map are looked up, so a new declaration kind needs an entry
  // there first.
  for (auto& [kind, page] : settings.StatusPages) ReadPortalText(("StatusPage" + kind).c_str(), page);
  ReadPortalText("ManifestPage", settings.ManifestPage);
  // The number passes through text so that a bad setting keeps the default: "5" gives 5, while
  // "abc" and "-1" leave 3. It must not be negative, as FetchStatusQuery uses it as a table index.
  std::string table = std::to_string(settings.StatusTable);
  ReadPortalText("StatusTable", table);
  int number = 0;
  if (std::sscanf(table.c_str(), "%d", &number) == 1 && number >= 0) settings.StatusTable = number;
  ReadPortalText("StatusPagerClass", settings.StatusPagerClass);
  ReadPortalText("ContainerTable", settings.ContainerTable);
  ReadPortalText("ContainerPager", settings.ContainerPager);
  ReadPortalText("ContainerPagerClass", settings.ContainerPagerClass);
  ReadPortalText("ManifestResult", settings.ManifestResult);
  return settings;
}

bool CheckWebQueryFiles(const PortalSettings& settings) {
  if (!HttpsOrLoopback(settings.Host)) {
    ShowMessageBox("網頁查詢的網址 [WebQuery] Host 必須是 https 網址："_b5 + settings.Host, mtWarning, mbOK);
    return false;
  }
  if (!settings.CaFile.empty() && !LocalFileExists(settings.CaFile)) {
    ShowMessageBox("找不到網頁查詢的憑證檔 [WebQuery] CAFile："_b5 + settings.CaFile, mtWarning, mbOK);
    return false;
  }
  return true;
}

std::string PortalQueryUrl(const PortalSettings& settings, const std::string& pageId,
                           const std::vector<std::pair<std::string, std::string>>& fields) {
  // The address always has a query part, so callers can append the page field with "&". Host and
  // path go in unescaped, as they are parts of the address itself.
  std::string url = settings.Host + settings.QueryPath + "?request_locale=" + EscapeUrlPart(settings.Locale) +
                    "&search_pid=" + EscapeUrlPart(pageId);
  for (const auto& [name, value] : fields) url += "&" + EscapeUrlPart(name) + "=" + EscapeUrlPart(value);
  return url;
}

void RunPortalWait(const std::string& form, const std::string& caption, const std::string& title,
                   PortalStop& stop, const std::function<void()>& work) {
  RunTransferWhileWaiting({form, caption, title, "正在查詢網站，請稍候..."_b5}, [&](TransferStop& transfer) {
    // Ties the window's stop to the caller's PortalStop for as long as the work runs. The work
    // reports through what it captured, and the 0 carries no result.
    const ScopedTransferAbort abort(&transfer, [&stop] { stop.Cancel(); });
    work();
    return 0;
  });
}

}  // namespace vyr
