// The header editor's clearance-service page: only http and https addresses
// reach the browser, handed over as one argument.
#include "editors/entry/EntryToolCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Global.h"
#include "platform/system/ProcessLauncher.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Takes the place of the real launcher: it keeps each request and answers Started = true, so the
// code under test sees a successful start while no process runs.
class RecordingLauncher : public ProcessLauncher {
 public:
  ProcessResult Run(const ProcessRequest& request) override {
    Requests.push_back(request);
    ProcessResult result;
    result.Started = true;
    return result;
  }
  std::vector<ProcessRequest> Requests;
};

class ClearanceServicePageTest : public test::ProgramTest {};

TEST_F(ClearanceServicePageTest, OnlyWebAddressesOpenInTheBrowser) {
  struct Case {
    bool Air;
    const char* Setting;
    const char* Address;
    bool Opens;
  };
  for (const Case& c :
       {Case{false, "DGOCSeaList", "https://example.test/sea?a=1&b=2", true},
        Case{true, "DGOCAirList", "HTTP://example.test/air", true},
        Case{false, "DGOCSeaList", "file:///etc/passwd", false},
        Case{false, "DGOCSeaList", "-o; rm -rf /", false}, Case{true, "DGOCAirList", "", false}}) {
    Global.AirMode = c.Air;
    Global.SeaMode = !c.Air;
    Global.Settings.Texts[c.Setting] = c.Address;
    // A new launcher for each case keeps Requests free of earlier launches. The pointer held here
    // lets the test read the requests after the launcher has been handed over.
    auto launcher = std::make_shared<RecordingLauncher>();
    InstallProcessLauncher(launcher);
    // Taken before ClearanceServiceAddress runs, because the refusal may already be reported
    // there. Messages may pile up over the cases, so only the difference of one counts.
    const std::size_t messages = ui->Messages().size();
    const std::string address = ClearanceServiceAddress();
    if (!address.empty()) OpenInBrowser(address);
    if (c.Opens) {
      // ASSERT stops here on a wrong count, since the next lines index Requests[0].
      ASSERT_EQ(launcher->Requests.size(), 1u) << c.Address;
      EXPECT_EQ(launcher->Requests[0].Program, "xdg-open");
      EXPECT_EQ(launcher->Requests[0].Arguments, std::vector<std::string>{c.Address});
      EXPECT_EQ(ui->Messages().size(), messages);
    } else {
      EXPECT_TRUE(launcher->Requests.empty()) << c.Address;
      EXPECT_EQ(ui->Messages().size(), messages + 1) << c.Address;
    }
  }
}

}  // namespace
}  // namespace vyr
