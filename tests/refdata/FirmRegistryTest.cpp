/*
 * Checks the lookup of a firm by its business number: the test of the number itself, the query and
 * the reading of the answer page, and the transfer of the result into a firm row. Pages come from
 * a web server on this machine or from a fetcher that answers too late, so no test needs the real
 * registry. In these tests the query returns 1 when a firm was read and 2 otherwise, with the
 * reason left in message.
 */
#include "refdata/FirmRegistry.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"
#include "support/LoopbackServers.h"

namespace vyr::test {
namespace {

using namespace literals;

// An answer page as the registry writes it: a heading row without a value,
// then label and value cells; the e-mail row is the fifteenth.
std::string AnswerPage(const std::string& telephone, const std::string& email) {
  // The order of the rows matters as much as their labels: counted from 0 for the heading, the
  // telephone is row 9 and the e-mail row 15. A row added or removed here would shift the ones
  // after it.
  const std::vector<std::pair<std::string, std::string>> rows = {{"基本資料", ""},
                                                                 {"統一編號", "22099131"},
                                                                 {"核發日期", "2001/01/01"},
                                                                 {"原英文名稱", ""},
                                                                 {"中文名稱", "甲貿易股份有限公司"},
                                                                 {"英文名稱", "ALPHA TRADING CO., LTD."},
                                                                 {"中文地址", "臺北市中山區一路1號"},
                                                                 {"英文地址", "1, 1ST RD., TAIPEI"},
                                                                 {"代表人", "王大明"},
                                                                 {"電話1", telephone},
                                                                 {"電話2", "02-2222"},
                                                                 {"傳真", ""},
                                                                 {"進口資格", "有"},
                                                                 {"出口資格", "有"},
                                                                 {"其他", ""},
                                                                 {"E-mail", email}};
  std::string html = "<html><body><table>";
  // The blanks around each value are deliberate; the expected results have none, so reading the
  // page must trim them.
  for (const auto& [label, value] : rows) html += "<tr><td>" + label + "</td><td> " + value + " </td></tr>";
  // The second table holds nothing about the firm, and its cells must not end up in the answer.
  return html + "</table><table><tr><td>x</td><td>y</td></tr></table></body></html>";
}

class FirmRegistryTest : public MainDatabaseTest {
 protected:
  void Serve(std::map<std::string, std::string> pages) {
    // The port is known only once the server runs, so the address is put together afterwards.
    server = StartHttpServer(std::move(pages));
    settings.QueryUrl = "http://127.0.0.1:" + std::to_string(server->Port()) + "/fb/query";
  }
  // Fills the fixture's answer and message, which the next call overwrites; a test has to check
  // them before it queries again.
  int Query(const std::string& id, PortalFetcher& fetcher, PortalStop& stop) {
    return QueryFirmRegistry(fetcher, stop, settings, id, answer, message);
  }

  FirmRegistrySettings settings;
  std::unique_ptr<LoopbackServer> server;
  FirmLookupResult answer;
  std::string message;
};

TEST_F(FirmRegistryTest, BusinessIdIsCheckedBeforeAnyQuery) {
  // With the digits weighted 1, 2, 1, 2, 1, 2, 4, 1 and the digits of each product added up,
  // 22099131 gives 30 and 22099132 gives 31; only the first is a multiple of 10. In 12345675 the
  // seventh digit makes 28, then 10, which may count as 1, and the total is 30 again.
  const struct {
    const char* Id;
    bool Passes;
    const char* Message;
  } cases[] = {{"", false, "統一編號必須先輸入 !"},
               {"  ", false, "統一編號必須先輸入 !"},
               {"22099132", false, "統一編號不正確 !"},
               {"22099131", true, ""},
               {"12345675", true, ""}};
  for (const auto& c : cases) {
    // Messages pile up over the loop, so a number that passes is checked by the count staying the
    // same and one that fails by the last text.
    const std::size_t before = ui->Messages().size();
    EXPECT_EQ(CheckFirmBusinessId(c.Id), c.Passes) << c.Id;
    if (c.Passes)
      EXPECT_EQ(ui->Messages().size(), before) << c.Id;
    else
      EXPECT_EQ(ui->Texts().back(), c.Message) << c.Id;
  }
}

TEST_F(FirmRegistryTest, AnswerPageFillsTheFirmFromTheLoopbackServer) {
  // The pages are keyed by path and query together, so the lookup must send the number as q_BanNo
  // to reach them.
  Serve({{"/fb/query?q_BanNo=22099131", AnswerPage("02-1111", "　")},
         {"/fb/query?q_BanNo=12345675", "<html><body><p>查無資料</p></body></html>"}});
  CurlPortalFetcher fetcher("");
  PortalStop stop;
  ASSERT_EQ(Query("22099131", fetcher, stop), 1) << Big5ToUtf8(message);
  EXPECT_EQ(answer.CName, "甲貿易股份有限公司"_b5);
  EXPECT_EQ(answer.EName, "ALPHA TRADING CO., LTD.");
  EXPECT_EQ(answer.CAddress, "臺北市中山區一路1號"_b5);
  EXPECT_EQ(answer.EAddress, "1, 1ST RD., TAIPEI");
  EXPECT_EQ(answer.Boss, "王大明"_b5);
  EXPECT_EQ(answer.TelNo, "02-1111");
  EXPECT_EQ(answer.TelNo2, "02-2222");
  EXPECT_EQ(answer.FaxNo, "");
  EXPECT_EQ(answer.EMail, "");  // the full-width blank is no address

  // This page has no table. The answer of the query before it must be gone too, or one firm's data
  // would be taken for another's.
  EXPECT_EQ(Query("12345675", fetcher, stop), 2);
  EXPECT_EQ(answer.CName, "");
  EXPECT_NE(message.find("12345675"), std::string::npos);
  EXPECT_EQ(Query("87654321", fetcher, stop), 2);  // no such page
  EXPECT_FALSE(message.empty());
}

// Answers in full, but only after the user cancelled or the time ran out.
class LateFetcher : public PortalFetcher {
 public:
  // Keeps references to the stop and the clock, so both must outlive the fetcher.
  LateFetcher(PortalStop& stop, ManualClock& clock, bool cancel)
      : stop_(stop), clock_(clock), cancel_(cancel) {}
  PortalFetchResult Get(const std::string&, const PortalStop&) override {
    // The clock counts in days, hence the division by 86400: it moves one second past the limit.
    // Either way a complete page comes back, so a failed query can only be due to the stop.
    if (cancel_)
      stop_.Cancel();
    else
      clock_.Set(clock_.Now() + (PortalStop::kLimitSeconds + 1) / 86400.0);
    return {true, 200, AnswerPage("02-1111", "a@b.tw"), ""};
  }

 private:
  PortalStop& stop_;
  ManualClock& clock_;
  bool cancel_;
};

TEST_F(FirmRegistryTest, CancelAndTimeLimitReadNothing) {
  settings.QueryUrl = "http://127.0.0.1:1/fb/query";
  for (const bool cancel : {true, false}) {
    // Each round has its own stop, because the cancellation of the first would otherwise end the
    // second as well.
    PortalStop stop;
    LateFetcher fetcher(stop, *clock, cancel);
    EXPECT_EQ(Query("22099131", fetcher, stop), 2);
    EXPECT_EQ(answer.CName, "");
    EXPECT_FALSE(message.empty());
  }
  settings.QueryUrl = "http://example.com/fb/query";  // plain http only towards this machine
  PortalStop stop;
  LateFetcher fetcher(stop, *clock, false);
  EXPECT_EQ(Query("22099131", fetcher, stop), 2);
}

// The registry's names and addresses replace the row's, empty ones too; the
// telephone numbers and the e-mail only fill in what the answer gives.
TEST_F(FirmRegistryTest, AnswerNamesReplaceTheRowsAndNumbersOnlyAdd) {
  CreateCatalogued(*db, {"TWCO"});
  Table firms("TWCO");
  firms.Open();
  firms.Append();
  firms.FieldByName("Code").SetAsString("A001");
  for (const auto& [column, value] :
       {std::pair{"CName", "舊名"}, std::pair{"EName", "OLD"}, std::pair{"BossName", "老闆"},
        std::pair{"TelNo", "02-old"}, std::pair{"FaxNo", "fax-old"}, std::pair{"EMail", "　"}})
    firms.FieldByName(column).SetAsString(Utf8ToBig5(value));
  // An empty answer clears the names but keeps the telephone number. The row's e-mail was only a
  // full-width blank, and that is cleared too.
  ApplyRegistryAnswer(firms, {});
  for (const char* cleared : {"CName", "EName", "BossName", "EMail"})
    EXPECT_EQ(firms.FieldByName(cleared).AsString(), "") << cleared;
  EXPECT_EQ(firms.FieldByName("TelNo").AsString(), "02-old");
  FirmLookupResult found;
  found.CName = "新名"_b5;
  found.CAddress = "地址"_b5;
  found.TelNo = "02-new";
  // The fax number is missing from this answer, so the old one stays, while the telephone number
  // is replaced.
  ApplyRegistryAnswer(firms, found);
  EXPECT_EQ(firms.FieldByName("CName").AsString(), "新名"_b5);
  EXPECT_EQ(firms.FieldByName("TelNo").AsString(), "02-new");
  EXPECT_EQ(firms.FieldByName("FaxNo").AsString(), "fax-old");
  EXPECT_EQ(firms.FieldByName("ZAddress").AsString(), "地址"_b5);
  // A full-width blank e-mail in the answer leaves the row's address.
  firms.FieldByName("EMail").SetAsString("a@b.tw");
  found.EMail = "　"_b5;
  ApplyRegistryAnswer(firms, found);
  EXPECT_EQ(firms.FieldByName("EMail").AsString(), "a@b.tw");
  // All the changes above were made on the row opened by Append; it is stored only here.
  firms.Post();
}

}  // namespace
}  // namespace vyr::test
