// The customs portal's public query pages: the query settings (section
// WebQuery of VYR.INI, the portal's own addresses and names by default), the
// page addresses built from them, and the wait window, which runs the fetch
// away from the window thread until it ends, the user cancels or the time
// limit on the program's clock runs out.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/web/PageFetch.h"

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

// Runs the work away from the window thread behind the modal wait window
// (named form, with caption and title) whose stop button cancels the query;
// returns when the work ended. Without a window the work runs at once.
void RunPortalWait(const std::string& form, const std::string& caption, const std::string& title,
                   PortalStop& stop, const std::function<void()>& work);

}  // namespace vyr
