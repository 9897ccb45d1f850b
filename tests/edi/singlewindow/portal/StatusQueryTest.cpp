#include "edi/singlewindow/portal/StatusQuery.h"

#include <gtest/gtest.h>

#include <atomic>

#include "common/Global.h"
#include "edi/etrade/transport/TransferWait.h"
#include "edi/singlewindow/portal/PortalFixture.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"
#include "support/TlsLoopbackServer.h"

namespace vyr::test {
namespace {

using namespace literals;

// Three tables of page furniture, then the result table and its pager.
std::string StatusPage(const std::vector<std::vector<std::string>>& rows, int total = 0) {
  std::string html =
      "<html><head><script>var t = '<table>';</script></head><body>"
      "<table><tr><td>menu</td></tr></table><table></table><table><tr><td>x</td></tr></table>"
      "<table><tr><th>序號</th><th>日期</th><th>狀態</th></tr>";
  for (const auto& row : rows) {
    html += "<tr>";
    for (const std::string& cell : row) html += "<td>\n  " + cell + " </td>";
    html += "</tr>";
  }
  html += "</table>";
  if (total > 0)
    html += "<div class=\"k-pager-info k-label\">1 - 2 共 " + std::to_string(total) + " 筆</div>";
  return html + "</body></html>";
}

TEST(PortalPageTest, TablesElementsAndPagerTexts) {
  const PortalPage page = ReadPortalPage(
      "<div id='outer'><table id='t1'><tr><td>a<b>b</b></td><td>\n 中文 </td></tr>"
      "<tr><td><table id='inner'><tr><td>in</td></tr></table></td></tr></table>"
      "<script>document.write('<td>no</td>')</script><span id='v' class='c d'>  x  y </span></div>"
      "<p id='v'>second</p>");
  ASSERT_EQ(page.Tables.size(), 2u);
  EXPECT_EQ(page.Tables[0].Id, "t1");
  ASSERT_EQ(page.Tables[0].Rows.size(), 2u);
  EXPECT_EQ(page.Tables[0].Rows[0], (std::vector<std::string>{"ab", "中文"_b5}));
  EXPECT_EQ(page.Tables[1].Rows, (std::vector<std::vector<std::string>>{{"in"}}));
  const PortalElement* span = FindPageElement(page, "v", "outer");
  ASSERT_NE(span, nullptr);
  EXPECT_EQ(span->Text, "x y");
  EXPECT_EQ(FindPageElement(page, "v")->Text, "x y");
  EXPECT_EQ(FindPageElement(page, "inner", "t1")->Tag, "table");
  EXPECT_EQ(FindClassElement(page, "c d", "outer", true), span);
  EXPECT_EQ(FindClassElement(page, "c d", "t1", false), nullptr);
  EXPECT_EQ(FindPageTable(page, "none"), nullptr);

  const std::pair<const char*, int> pagers[] = {{"1 - 20 共 35 筆", 35}, {"共35筆", 35}, {"35 筆", 0},
                                                {"共 x 筆", 0},          {"筆 共 3", 0}, {"共 12", 0}};
  for (const auto& [text, total] : pagers)
    EXPECT_EQ(ReadPagerTotal(Utf8ToBig5(text), "共"_b5, "筆"_b5), total) << text;
}

TEST(StatusRowsTest, CellsOfEachKind) {
  PortalTable table{"", {{"1", "115/12/10 09:00", "收單"}, {"2", "115/12/11"}, {"3"}, {"4", "", "放行"}}};
  StatusLines lines;
  EXPECT_TRUE(ReadStatusRows(table, "I", lines));
  // A missing cell keeps the previous row's text.
  EXPECT_EQ(lines.Dates, (std::vector<std::string>{"115/12/10 09:00", "115/12/11", "115/12/11", ""}));
  EXPECT_EQ(lines.Status, (std::vector<std::string>{"收單", "收單", "收單", "放行"}));
  // Express imports date a row by its first two cells; a short row ends the reading.
  StatusLines express;
  EXPECT_TRUE(ReadStatusRows(table, "Y", express));
  EXPECT_EQ(express.Dates, std::vector<std::string>{"1 115/12/10 09:00"});
  EXPECT_FALSE(ReadStatusRows(PortalTable{}, "Y", express));
}

struct ConfirmCase {
  const char* Kind;
  const char* VCode;
  std::vector<std::pair<const char*, const char*>> Lines;  // date line, status line (UTF-8)
  const char* Way;
  TDateTime Date;
  int Result;
};

TEST(ConfirmStatusTest, WayAndReleaseDateByKind) {
  const TDateTime dec12 = EncodeDate(2026, 12, 12);
  const ConfirmCase cases[] = {
      // The words before "通關方式", then a later line's review kind replaces them.
      {"I", "", {{"115/12/10", "C3 通關方式"}, {"115/12/11", "文件審核"}}, "C2", 0, 1},
      {"I", "", {{"115/12/10", " C1 通關方式 "}}, "C1", 0, 1},
      {"E", "", {{"115/12/10", "免審免驗"}, {"115/12/11", "貨物查驗"}}, "C3", 0, 1},
      {"T", "", {{"115/12/10", "改 C3X"}}, "C3X", 0, 1},
      {"I", "", {{"115/12/10", "C3M"}}, "C3M", 0, 1},
      // "放行" needs "RL" beside it; the date is cut at its first blank.
      {"I", "", {{"115/12/12 14:30", "放行"}}, "", 0, 1},
      {"I", "", {{"115/12/12 14:30", "RL 放行"}}, "", dec12, 1},
      {"I", "", {{"no date", "RL 放行"}}, "", 0, 1},
      // Express: the way stands after the words, a release takes the first cell's date.
      {"Y", "", {{"115/12/12 14:30", "通關方式 C2 "}, {"115/12/12 15:00", "已放行"}}, "C2", dec12, 1},
      {"X", "", {{"115/12/12", "放行"}, {"115/12/13", "通關方式 C1"}}, "", dec12, 1},
      // Auto confirms only a value; NotDo, confirmed by the user's key, takes
      // the lines like any other; no lines nothing.
      {"I", "Auto", {{"115/12/10", "收單"}}, "", 0, 2},
      {"I", "Auto", {{"115/12/10", "文件審核"}}, "C2", 0, 1},
      {"I", "NotDo", {{"115/12/10", "文件審核"}}, "C2", 0, 1},
      {"I", "", {}, "", 0, 2},
  };
  for (const ConfirmCase& c : cases) {
    StatusQueryRecord record;
    record.IEType = c.Kind;
    record.VCode = c.VCode;
    StatusLines lines;
    for (const auto& [date, status] : c.Lines) {
      lines.Dates.push_back(Utf8ToBig5(date));
      lines.Status.push_back(Utf8ToBig5(status));
    }
    ConfirmStatus(record, lines);
    const std::string label = std::string(c.Kind) + "/" + c.VCode + "/" + std::to_string(c.Lines.size());
    EXPECT_EQ(record.AppWay, c.Way) << label;
    EXPECT_DOUBLE_EQ(record.RLDate, c.Date) << label;
    EXPECT_EQ(record.ModalResult, c.Result) << label;
  }
}

class StatusQueryTest : public PortalTest {
 protected:
  void TearDown() override {
    hooks.Reset();
    server.reset();
    PortalTest::TearDown();
  }
  static ClearanceStatusQuery ImportQuery(const std::string& appNo, const std::string& file) {
    ClearanceStatusQuery query;
    query.AppNo = appNo;
    query.IEType = "I";
    query.DataFilePath = file;
    return query;
  }
  ScopedHooks hooks;
};

// Through the file manager's hook: the portal's answer lands in the registry
// row; a second declaration's query keeps its own answer.
TEST_F(StatusQueryTest, AnswersOfTheLoopbackPortalReachTheRegistry) {
  Serve({{PagePath("GB301", {{"declNo", kDeclNo}}), StatusPage({{"1", "115/12/10 09:00", "收單"},
                                                                {"2", "115/12/11 10:00", "文件審核"},
                                                                {"3", "115/12/12 14:30", "RL 放行"}})},
         {PagePath("GB301", {{"declNo", kOtherDeclNo}}), StatusPage({{"1", "115/12/09", "C1 通關方式"}})}});
  hooks.Install(&ClearanceStatusHooks::RunStatusQuery, AnswerStatusQuery);
  Table rows("FileMgr");
  rows.SetSqlFilter("`FileName` = :N", {{"N", Variant(std::string("A1"))}});
  rows.Open();
  EXPECT_TRUE(QueryDeclarationStatus(rows));
  EXPECT_EQ(rows.FieldByName("AppWay").AsString(), "C2");
  EXPECT_DOUBLE_EQ(rows.FieldByName("IEDate").AsDateTime(), EncodeDate(2026, 12, 12));
  rows.Close();

  // The conversion form's listing names the data file of the row.
  const auto answer = AnswerStatusQuery(ImportQuery(kOtherDeclNo, "/data/B1.DBD"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->AppWay, "C1");
  EXPECT_DOUBLE_EQ(answer->RLDate, 0);
  EXPECT_TRUE(WriteStatusAnswerToRegistry(ImportQuery(kOtherDeclNo, "/data/B1.DBD"), *answer));
  EXPECT_EQ(Column("Select `AppWay` From `FileMgr` Order By `FileName`", "AppWay"), "C2||C1");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(StatusQueryTest, FurtherResultPagesUpToThePagerTotal) {
  const std::string first = PagePath("GB309", {{"declNo", kDeclNo}});
  Serve({{first, StatusPage({{"1", "115/12/10", "C3 通關方式"}}, 4)},
         {first + "&page=2", StatusPage({{"2", "115/12/12 08:00", "RL 放行"}})}});
  StatusQueryRecord record = StatusRecordOf(ImportQuery(kDeclNo, ""));
  record.IEType = "E";
  EXPECT_EQ(RunStatusQuery(record), 1);
  EXPECT_EQ(record.AppWay, "C3");
  EXPECT_DOUBLE_EQ(record.RLDate, EncodeDate(2026, 12, 12));
  // Heading rows count as lines: two pages of two rows reach the total.
  EXPECT_EQ(server->Requests().size(), 2u);

  // "NotDo" waits for the user's key, which a query without a window never
  // gets: nothing is confirmed.
  record = StatusRecordOf(ImportQuery(kDeclNo, ""));
  record.IEType = "E";
  record.VCode = "NotDo";
  EXPECT_EQ(RunStatusQuery(record), 2);
  EXPECT_TRUE(record.AppWay.empty());
}

// Every failure gives its message, the result 2 and nothing written.
TEST_F(StatusQueryTest, FailuresGiveTheirMessageAndNoAnswer) {
  const std::string page = PagePath("GB301", {{"declNo", kDeclNo}});
  Serve({{page, "<html><body><div id='app'></div><script>load()</script></body></html>"}});
  struct Failure {
    std::string Host;
    const char* Message;
  };
  const Failure failures[] = {
      {"http://127.0.0.1:" + std::to_string(server->Port()), "沒有查詢結果表格"},
      {"http://127.0.0.1:1", "無法取得網頁"},
      {"http://portal.example", "必須是 https 網址"},
  };
  for (const Failure& failure : failures) {
    UseHost(failure.Host);
    StatusQueryRecord record = StatusRecordOf(ImportQuery(kDeclNo, "/data/A1.DBD"));
    EXPECT_EQ(RunStatusQuery(record), 2) << failure.Host;
    EXPECT_TRUE(record.AppWay.empty());
    ASSERT_FALSE(ui->Texts().empty());
    EXPECT_NE(ui->Texts().back().find(failure.Message), std::string::npos) << ui->Texts().back();
  }
  // A page the server does not have, and a kind without a status page.
  Serve({});
  StatusQueryRecord missing = StatusRecordOf(ImportQuery(kDeclNo, ""));
  EXPECT_EQ(RunStatusQuery(missing), 2);
  EXPECT_NE(missing.Message.find("HTTP 404"), std::string::npos);
  missing.IEType = "Z";
  EXPECT_EQ(RunStatusQuery(missing), 2);
  // Nothing to ask by: no request either.
  StatusQueryRecord unnumbered = StatusRecordOf(ImportQuery("", ""));
  EXPECT_EQ(RunStatusQuery(unnumbered), 2);
  EXPECT_EQ(unnumbered.Message, "沒有可查詢的報單號碼、船舶掛號或提單號碼。"_b5);
  EXPECT_TRUE(server->Requests().size() == 1u);
  EXPECT_EQ(Column("Select `AppWay` From `FileMgr`", "AppWay"), "||");
}

// A clock that moves on 100 seconds each time it is read, from any thread.
class RacingClock : public Clock {
 public:
  TDateTime Now() override { return kTestNow + (reads_++) * 100.0 / 86400; }
  void Wait(std::chrono::milliseconds) override {}

 private:
  std::atomic<int> reads_{0};
};

TEST_F(StatusQueryTest, TimeLimitAndCancelReadNothing) {
  // A server that takes the request and never answers: the wait ends at the
  // limit on the program's clock.
  server = std::make_unique<LoopbackServer>([](const std::string&, std::string&) { return false; });
  UseHost("http://127.0.0.1:" + std::to_string(server->Port()));
  InstallClock(std::make_shared<RacingClock>());
  StatusQueryRecord record = StatusRecordOf(ImportQuery(kDeclNo, ""));
  EXPECT_EQ(RunStatusQuery(record), 2);
  EXPECT_NE(record.Message.find("180"), std::string::npos);
  InstallClock(clock);

  // The user cancels while the answer is on its way: the complete answer
  // that follows is not read.
  std::atomic<TransferStop*> waiting{nullptr};
  hooks.Install(
      &TransferWaitHooks::RunWhileWaiting,
      [&waiting](const TransferWaitRequest& request, const std::function<int(TransferStop&)>& work) {
        EXPECT_EQ(request.Form, "TReadDXStatusFrm");
        TransferStop stop;
        waiting = &stop;
        const int code = work(stop);
        waiting = nullptr;
        return code;
      });
  const std::string page = StatusPage({{"1", "115/12/10", "文件審核"}});
  server = std::make_unique<LoopbackServer>([&](const std::string& request, std::string& reply) {
    if (request.find("\r\n\r\n") == std::string::npos) return false;
    if (TransferStop* stop = waiting) stop->Request();
    reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" + page;
    return true;
  });
  UseHost("http://127.0.0.1:" + std::to_string(server->Port()));
  StatusQueryRecord cancelled = StatusRecordOf(ImportQuery(kDeclNo, ""));
  EXPECT_EQ(RunStatusQuery(cancelled), 2);
  EXPECT_TRUE(cancelled.AppWay.empty());
  EXPECT_EQ(cancelled.Message, "查詢已取消，沒有讀取任何資料。"_b5);
  // The server's thread reads the page and the waiting flag of this test:
  // it ends here, before they go out of scope.
  server.reset();
}

// Over TLS the portal's certificate must be trusted: by the CA file named in
// the settings, else the system's store, which does not know the test's.
TEST_F(StatusQueryTest, UntrustedCertificateIsRefused) {
  const std::string page = StatusPage({{"1", "115/12/10", "C1 通關方式"}});
  TlsLoopbackServer tls(
      Folder().substr(0, Folder().size() - 1), [&page](const std::string& request, std::string& reply) {
        if (request.find("\r\n\r\n") == std::string::npos) return false;
        reply = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" + page;
        return true;
      });
  const std::string host = "https://127.0.0.1:" + std::to_string(tls.Port());
  UseHost(host);
  StatusQueryRecord refused = StatusRecordOf(ImportQuery(kDeclNo, ""));
  EXPECT_EQ(RunStatusQuery(refused), 2);
  EXPECT_NE(refused.Message.find("無法取得網頁"_b5), std::string::npos);
  UseHost(host, tls.CaFile());
  StatusQueryRecord trusted = StatusRecordOf(ImportQuery(kDeclNo, ""));
  EXPECT_EQ(RunStatusQuery(trusted), 1);
  EXPECT_EQ(trusted.AppWay, "C1");
}

}  // namespace
}  // namespace vyr::test
