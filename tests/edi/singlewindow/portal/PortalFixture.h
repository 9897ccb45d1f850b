// The portal queries' tests: the registry of the reply stores, and a local
// HTTP server on the loopback address that serves saved portal pages by the
// address the query asks for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "edi/flat/replies/ReplyStoreFixture.h"
#include "edi/singlewindow/portal/PortalFetch.h"
#include "support/LoopbackServers.h"

namespace vyr::test {

class PortalTest : public ReplyStoreTest {
 protected:
  // Serves the pages (address without host: PagePath) and points the
  // query settings at the server.
  void Serve(std::map<std::string, std::string> pages) {
    server = StartHttpServer(std::move(pages));
    UseHost("http://127.0.0.1:" + std::to_string(server->Port()));
  }
  void UseHost(const std::string& host, const std::string& caFile = {}) {
    WriteFile("VYR.INI", "[WebQuery]\r\nHost=" + host + "\r\nCAFile=" + caFile + "\r\n");
  }
  // The address of a query page as the server sees it.
  static std::string PagePath(const std::string& pageId,
                              const std::vector<std::pair<std::string, std::string>>& fields) {
    PortalSettings settings;
    settings.Host.clear();
    return PortalQueryUrl(settings, pageId, fields);
  }

  std::unique_ptr<LoopbackServer> server;
};

}  // namespace vyr::test
