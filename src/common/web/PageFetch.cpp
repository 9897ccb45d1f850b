/*
 * Fetches one web page and turns the outcome into either a parsed page or a Big5 message.
 * FetchPortalPage runs the fetcher, asks the PortalStop what became of the wait, and only then
 * looks at the transfer and its status before the body goes to ReadPortalPage. The same PortalStop
 * is handed to the transfer as its stop callback, so one object decides both when to give up and
 * what the user is told.
 */
#include "common/web/PageFetch.h"

#include "platform/net/HttpPost.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool HostStartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

bool LoopbackHttp(const std::string& host) {
  for (const char* loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    const std::string head = loopback;
    // The match counts only when the text ends there or a colon or slash follows: localhost:8080
    // passes, localhostx does not.
    if (HostStartsWith(host, loopback) &&
        (host.size() == head.size() || host[head.size()] == ':' || host[head.size()] == '/'))
      return true;
  }
  return false;
}

}  // namespace

std::string EscapeUrlPart(const std::string& big5) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string escaped;
  // The bytes are unsigned so that the shift below yields an index from 0 to 15: 0xE4 becomes %E4.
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

bool HttpsOrLoopback(const std::string& address) {
  return HostStartsWith(address, "https://") || LoopbackHttp(address);
}

// TDateTime counts in days, hence the division by 86400. The deadline is fixed here, so each query
// needs its own PortalStop, made when its wait begins.
PortalStop::PortalStop() : deadline_(CurrentClock().Now() + kLimitSeconds / 86400.0) {}

bool PortalStop::TimedOut() const { return CurrentClock().Now() >= deadline_; }

PortalFetchResult CurlPortalFetcher::Get(const std::string& url, const PortalStop& stop) {
  HttpPostOptions options;
  options.CaFile = caFile_;
  // 180000 ms, counted for this transfer alone, while the deadline in stop runs from the making of
  // stop.
  options.TimeoutMs = PortalStop::kLimitSeconds * 1000L;
  options.Stopped = [&stop] { return stop.Stopped(); };
  const HttpPostResult answer = GetFromUrl(url, options);
  return {answer.Ok, answer.Status, answer.Body, answer.Error};
}

std::string PortalStopMessage(const PortalStop& stop) {
  // Cancel is asked first, so a query cancelled and also past its deadline is reported as
  // cancelled.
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

}  // namespace vyr
