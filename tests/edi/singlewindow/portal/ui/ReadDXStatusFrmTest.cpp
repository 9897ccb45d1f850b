// The clearance-status query window against a portal page served on the
// loopback address: the status page chosen by the declaration kind, the
// query filled and started by the page's own names, the result table read
// page by page and the clearance way and release date derived from it.
#include "edi/singlewindow/portal/ui/web/ReadDXStatusFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/LoopbackServers.h"

namespace vyr {
namespace {

using namespace literals;

// The login-free page as its scripts build it: the status page's fields come
// once the page is chosen, the query writes four tables (the fourth holds
// the status rows) and a pager whose arrow shows the next rows.
const char* const kPortalPage = R"(<html><head><meta charset="utf-8"></head><body>
<input id="search_pid" name="search_pid"><div id="query"></div><div id="answer"></div>
<script>
var rows = [["1", "2024/01/30 09:00", "收單"], ["2", "2024/01/30 10:00", "C1 通關方式"],
            ["3", "2024/01/31 10:20", "RL 放行"], ["4", "2024/02/01 08:00", "文件審核"]];
function showRows(first) {
  var html = "";
  for (var i = first; i < Math.min(first + 2, rows.length); i++)
    html += "<tr><td>" + rows[i][0] + "</td><td>" + rows[i][1] + "</td><td> " + rows[i][2] + " </td></tr>";
  document.getElementById("result").innerHTML = html;
}
function searchPid(pid) {
  if (pid != document.getElementById("search_pid").value) return;
  if (pid == "GB309")
    document.getElementById("query").innerHTML = "<input name='declNo' id='declNo'>";
}
function doQuery() {
  if (document.getElementById("declNo").value != "AA  13001234") return;
  document.getElementById("answer").innerHTML = "<table></table><table></table><table></table>" +
      "<table id='result'></table><span class='k-pager-info k-label'>1 - 2 共 4 筆</span>" +
      "<a class='k-icon k-i-arrow-e' onclick='showRows(2)'>&gt;</a>";
  showRows(0);
}
</script></body></html>)";

class ReadDXStatusFrmTest : public test::MainDatabaseTest {};

TEST_F(ReadDXStatusFrmTest, ExportQueryReadsThePagesAndConfirms) {
  const auto server = test::StartHttpServer({{"/APGQ/LoginFree?request_locale=zh_TW", kPortalPage}});
  WriteFile("VYR.INI", "[WebQuery]\r\nHost=http://127.0.0.1:" + std::to_string(server->Port()) + "\r\n");
  const struct {
    const char* VCode;
    const char* AppWay;
    TDateTime RLDate;
  } cases[] = {
      // An automatic query confirms as soon as a line gives a value.
      {"Auto", "C1", 0},
      // Otherwise the user confirms, here once every page is read: the later
      // line "文件審核" replaces the way, the release line gives the date.
      {"", "C2", EncodeDate(2024, 1, 31)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.VCode);
    StatusQueryRecord record;
    record.IEType = "E";
    record.AppNo = "AA  13001234";
    record.VCode = c.VCode;
    record.ShowOKBtn = true;
    bool pressed = false;
    // The OK button appears once rows are read; it is pressed when all are.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      if (!shown || shown->objectName() != "ReadDXStatusFrm") return;
      auto* form = static_cast<TReadDXStatusFrm*>(shown);
      if (form->Lines().Status.size() < 4) return;
      auto* ok = form->findChild<QPushButton*>("OKBtn");
      if (ok && ok->isVisible() && !pressed) {
        pressed = true;
        ok->click();
      }
    });
    poll.start(100);
    EXPECT_EQ(RunStatusQueryWindow(record), 1);
    EXPECT_EQ(record.AppWay, c.AppWay);
    EXPECT_EQ(record.RLDate, c.RLDate);
    EXPECT_EQ(pressed, std::string(c.VCode) != "Auto");
  }
}

}  // namespace
}  // namespace vyr
