#include "edi/singlewindow/portal/PortalFetch.h"

#include <cstdio>

#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/transport/TransferWait.h"
#include "platform/net/HttpPost.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr const char* kWebQuerySection = "WebQuery";

void ReadPortalText(const char* key, std::string& value) {
  value = Trim(ReadSystemINI(kWebQuerySection, key, value));
}

std::string EscapeUrlPart(const std::string& big5) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string escaped;
  for (const unsigned char c : Big5ToUtf8(big5)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  return escaped;
}

bool HostStartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

// Plain http is allowed only towards this machine (a test server, a local
// proxy); the portal itself is reached over https.
bool LoopbackHttp(const std::string& host) {
  for (const char* loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    const std::string head = loopback;
    if (HostStartsWith(host, loopback) &&
        (host.size() == head.size() || host[head.size()] == ':' || host[head.size()] == '/'))
      return true;
  }
  return false;
}

}  // namespace

PortalSettings ReadPortalSettings() {
  PortalSettings settings;
  ReadPortalText("Host", settings.Host);
  while (!settings.Host.empty() && settings.Host.back() == '/') settings.Host.pop_back();
  ReadPortalText("QueryPath", settings.QueryPath);
  ReadPortalText("Locale", settings.Locale);
  ReadPortalText("PageField", settings.PageField);
  ReadPortalText("CAFile", settings.CaFile);
  for (auto& [kind, page] : settings.StatusPages) ReadPortalText(("StatusPage" + kind).c_str(), page);
  ReadPortalText("ManifestPage", settings.ManifestPage);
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
  if (!HostStartsWith(settings.Host, "https://") && !LoopbackHttp(settings.Host)) {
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
  std::string url = settings.Host + settings.QueryPath + "?request_locale=" + EscapeUrlPart(settings.Locale) +
                    "&search_pid=" + EscapeUrlPart(pageId);
  for (const auto& [name, value] : fields) url += "&" + EscapeUrlPart(name) + "=" + EscapeUrlPart(value);
  return url;
}

PortalStop::PortalStop() : deadline_(CurrentClock().Now() + kLimitSeconds / 86400.0) {}

bool PortalStop::TimedOut() const { return CurrentClock().Now() >= deadline_; }

PortalFetchResult CurlPortalFetcher::Get(const std::string& url, const PortalStop& stop) {
  HttpPostOptions options;
  options.CaFile = caFile_;
  options.TimeoutMs = PortalStop::kLimitSeconds * 1000L;
  options.Stopped = [&stop] { return stop.Stopped(); };
  const HttpPostResult answer = GetFromUrl(url, options);
  return {answer.Ok, answer.Status, answer.Body, answer.Error};
}

std::string PortalStopMessage(const PortalStop& stop) {
  if (stop.Cancelled()) return "查詢已取消，沒有讀取任何資料。"_b5;
  if (stop.TimedOut()) return "網站在 180 秒內沒有回應，查詢已停止，沒有讀取任何資料。"_b5;
  return {};
}

PortalPageResult FetchPortalPage(PortalFetcher& fetcher, const std::string& url, const PortalStop& stop) {
  PortalPageResult result;
  const PortalFetchResult answer = fetcher.Get(url, stop);
  // A late answer after a cancel or the limit is not read.
  result.Message = PortalStopMessage(stop);
  if (!result.Message.empty()) return result;
  if (!answer.Ok) {
    result.Message = "無法取得網頁 ["_b5 + url + "]："_b5 + Utf8ToBig5(answer.Error);
  } else if (answer.Status != 200) {
    result.Message = "網頁 ["_b5 + url + "] 回應錯誤 HTTP "_b5 + std::to_string(answer.Status);
  } else {
    result.Page = ReadPortalPage(answer.Body);
  }
  return result;
}

void RunPortalWait(const std::string& form, const std::string& caption, const std::string& title,
                   PortalStop& stop, const std::function<void()>& work) {
  RunTransferWhileWaiting({form, caption, title, "正在查詢網站，請稍候..."_b5}, [&](TransferStop& transfer) {
    const ScopedTransferAbort abort(&transfer, [&stop] { stop.Cancel(); });
    work();
    return 0;
  });
}

}  // namespace vyr
