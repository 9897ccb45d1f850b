// Fetching public web pages for the queries of the program (the customs
// portal, the trade bureau's firm registry): the wait of one query on the
// program's clock, the fetch behind a small interface (libcurl, the peer's
// certificate and host name verified), the page read with an HTML parser,
// and the pieces of an address.
#pragma once

#include <atomic>
#include <string>

#include "common/web/PortalPages.h"
#include "platform/system/Clock.h"

namespace vyr {

// Escapes a Big5 text (sent as UTF-8) for a query address.
std::string EscapeUrlPart(const std::string& big5);

// Plain http is allowed only towards this machine (a test server, a local
// proxy); true for an https address or such a loopback one.
bool HttpsOrLoopback(const std::string& address);

// The wait of one query: 180 seconds on the program's clock from its start,
// or until the user cancels. Asked from the fetching thread.
class PortalStop {
 public:
  static constexpr int kLimitSeconds = 180;
  PortalStop();
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }
  bool TimedOut() const;
  bool Stopped() const { return Cancelled() || TimedOut(); }

 private:
  std::atomic<bool> cancelled_{false};
  TDateTime deadline_;
};

struct PortalFetchResult {
  bool Ok = false;    // a complete answer came
  long Status = 0;    // its HTTP status
  std::string Body;   // its bytes
  std::string Error;  // the transfer's text of a failure
};

class PortalFetcher {
 public:
  virtual ~PortalFetcher() = default;
  virtual PortalFetchResult Get(const std::string& url, const PortalStop& stop) = 0;
};

// Over HTTPS by libcurl; the peer is trusted by the CA file or the system's store.
class CurlPortalFetcher : public PortalFetcher {
 public:
  explicit CurlPortalFetcher(std::string caFile) : caFile_(std::move(caFile)) {}
  PortalFetchResult Get(const std::string& url, const PortalStop& stop) override;

 private:
  std::string caFile_;
};

// One page fetched and read. Message (Big5) says why there is no page: the
// server refused or stayed silent, answered with an error status, or the
// wait was cancelled or ran out.
struct PortalPageResult {
  PortalPage Page;
  std::string Message;
  bool Ok() const { return Message.empty(); }
};
PortalPageResult FetchPortalPage(PortalFetcher& fetcher, const std::string& url, const PortalStop& stop);

// The message of a wait that was cancelled or ran out; empty otherwise.
std::string PortalStopMessage(const PortalStop& stop);

}  // namespace vyr
