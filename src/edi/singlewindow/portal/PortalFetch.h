// Fetching the customs portal's public query pages: the query settings
// (section WebQuery of VYR.INI, the portal's own addresses and names by
// default), the page addresses built from them, the fetch behind a small
// interface (libcurl, the peer's certificate and host name verified), and the
// wait, which runs the fetch away from the window thread until it ends, the
// user cancels or the time limit on the program's clock runs out.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "edi/singlewindow/portal/PortalPages.h"
#include "platform/system/Clock.h"

namespace vyr {

struct PortalSettings {
  std::string Host = "https://portal.sw.nat.gov.tw";
  std::string QueryPath = "/APGQ/LoginFree";
  std::string Locale = "zh_TW";
  std::string PageField = "page";  // the result page asked for after the first
  std::string CaFile;              // PEM bundle; empty: the system's store
  // The status page of each declaration kind, and the manifest page.
  std::map<std::string, std::string> StatusPages = {
      {"I", "GB301"}, {"E", "GB309"}, {"T", "GB307"}, {"Y", "GB321"}, {"X", "GB322"}};
  std::string ManifestPage = "GB326";
  int StatusTable = 3;  // the status rows stand in this table (from 0)
  std::string StatusPagerClass = "k-pager-info k-label";
  std::string ContainerTable = "container_grid";
  std::string ContainerPager = "container_grid_pager";
  std::string ContainerPagerClass = "ui-paging-info";
  std::string ManifestResult = "queryResult1";
};

// The settings as VYR.INI gives them (keys of section WebQuery; the kinds'
// pages as StatusPageI ... StatusPageX).
PortalSettings ReadPortalSettings();

// Checks the query settings before a query: the host must be an https
// address (plain http only on the loopback address) and a named CA file must
// exist. False after a warning that names the setting.
bool CheckWebQueryFiles(const PortalSettings& settings);

// The address of a query page: the login-free page with the page id and the
// fields (Big5 values, sent as UTF-8), every name and value escaped.
std::string PortalQueryUrl(const PortalSettings& settings, const std::string& pageId,
                           const std::vector<std::pair<std::string, std::string>>& fields);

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

// Runs the work away from the window thread behind the modal wait window
// (named form, with caption and title) whose stop button cancels the query;
// returns when the work ended. Without a window the work runs at once.
void RunPortalWait(const std::string& form, const std::string& caption, const std::string& title,
                   PortalStop& stop, const std::function<void()>& work);

}  // namespace vyr
