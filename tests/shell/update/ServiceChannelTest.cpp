// The service-host channel: the two request forms, the cycle's rotation of
// checks, every kind of reply, and the real TCP transport against hosts on
// the loopback interface (answering, silent, absent).
#include "shell/update/ServiceChannel.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QTest>

#include <cerrno>
#include <deque>
#include <stdexcept>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/system/HostAddresses.h"
#include "platform/db/Catalogue.h"
#include "platform/net/ui/QtTcpExchange.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "shell/update/PublicAddressQuery.h"
#include "shell/update/ui/UpgradeFromMorvekFrm.h"
#include "support/DbTestSupport.h"
#include "support/LoopbackServers.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

// Records the commands asked and answers from a script (nothing once it
// runs out).
class ScriptedTransport : public ServiceTransport {
 public:
  // The reply reaches done before Exchange returns, so a test over this transport can check the
  // channel's state straight after a tick or a command. An empty script passes nullopt, which
  // stands for a host that gave no answer. The reply is taken off the queue before done runs, so
  // an exchange started from inside done would get the next one.
  void Exchange(const ChannelRequest& request, ReplyFn done) override {
    commands->push_back(request.Command);
    if (replies->empty()) return done(std::nullopt);
    std::string reply = replies->front();
    replies->pop_front();
    done(reply);
  }
  // Both lists are shared because the transport is moved into the channel: the fixture keeps its
  // own handles and can still add replies and read commands afterwards.
  std::shared_ptr<std::vector<std::string>> commands = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::deque<std::string>> replies = std::make_shared<std::deque<std::string>>();
};

// A port on the loopback interface where nobody listens.
int ClosedPort() {
  // ListenOnLoopback fills in the port number of the socket it opens. Closing that socket at once
  // leaves a number with no listener, so a connection to it is refused quickly instead of running
  // into a time-out.
  int port = 0;
  ::close(ListenOnLoopback(port));
  return port;
}

class ServiceChannelTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because db is used on the very next line.
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("CurrPool"));
    db->CreateTable(*TableCatalogue().Find("CCCode"));
    Global.BaseDatabasePath = Folder();
    Global.OPName = "Amy";
    Global.MorvekHostIP = "host.example";
    Global.MorvekFTPIP = "ftp.example";
    Global.LoggedIn = true;
    Global.SystemBusy = false;
    // The last announcement is read through a free function and not through a channel, so without
    // this a host named in one test could show up in the next.
    ClearHostAnnouncement();
    // Every automatic check starts switched off, and a test turns on just those it needs. The
    // command lists can then be compared whole.
    for (const char* key : {"AutoUpdateRate", "AutoUpdateCCCode", "AutoUpdateNewCode", "AutoSetUTCTime"})
      Global.Settings.Switches[key] = false;
  }

  // A channel over the scripted transport; the view records what it is asked.
  ServiceChannel MakeChannel() {
    // The handles are copied out before owned is moved into the channel; after the move the
    // pointer is null.
    auto owned = std::make_unique<ScriptedTransport>();
    commands = owned->commands;
    replies = owned->replies;
    ServiceChannelView view;
    // The question is recorded before the throw, so it is kept even when the dialog is made to
    // fail. The callbacks capture the fixture, so the channel must not outlive it; the tests hold
    // it as a local.
    view.AskUpdate = [this](const std::string& question) {
      questions.push_back(question);
      if (throwOnAsk) throw std::runtime_error("dialog failed");
      return answerYes;
    };
    view.OpenUpdate = [this](int kind) { opened.push_back(kind); };
    return ServiceChannel(std::move(owned), view, "SITE");
  }

  // Moves the clock on by the minutes (and a few seconds) and ticks.
  void NextCycle(ServiceChannel& channel, int minutes = 31) {
    // The clock counts in days, hence the division by 86400. The five extra seconds carry it past
    // the limit, so rounding cannot leave it just short: 31 minutes become 1865 seconds, about
    // 0.0216 of a day. The default of 31 clears the thirty-minute interval.
    clock->Set(clock->Now() + (minutes * 60 + 5) / 86400.0);
    channel.Tick();
  }

  std::shared_ptr<std::vector<std::string>> commands;
  std::shared_ptr<std::deque<std::string>> replies;
  std::vector<std::string> questions;
  std::vector<int> opened;
  bool answerYes = true;
  bool throwOnAsk = false;
};

TEST(ServiceRequestFormTest, LineFieldsArePaddedAndLongValuesSentWhole) {
  ChannelRequest request;
  request.Command = "IP2";
  request.Operator = "Amy";
  request.Product = "DAZU";
  // Forty-one characters must come through uncut, so a long company name shifts the fields behind
  // it. The empty field between company and site code still takes its ten blanks.
  request.Company = std::string(41, 'C');
  request.SiteCode = "SITE";
  request.BuildDate = "261213";
  EXPECT_EQ(BuildChannelLineRequest(request), "IP2:Amy       :DAZU      :" + std::string(41, 'C') + ":" +
                                                  std::string(10, ' ') + ":SITE         :261213    \r\n");
  request.Command = "GTS";
  request.Company = "Firm";
  // The workstation name is treated differently from the company: 35 characters are cut to 30.
  // "Linux" is filled up with 15 blanks to a width of 20.
  request.Workstation = {std::string(35, 'h'), "Linux", "6.1"};
  const std::string line = BuildChannelLineRequest(request);
  EXPECT_NE(line.find(":" + std::string(30, 'h') + ":Linux" + std::string(15, ' ') + ":6.1"),
            std::string::npos);
}

TEST(ServiceRequestFormTest, SocketFormIsTrimmedAndEncodedWithLowerCaseHex) {
  // A space becomes a plus sign, and the punctuation in these cases is encoded, even the marks
  // that many URL encoders leave alone. The last case has bytes above 0x7f, which must be turned
  // into hex as unsigned values, two digits for each byte.
  const struct {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"a b", "a+b"},
      {"A-Z_0.9~", "A%2dZ%5f0%2e9%7e"},
      {"/\r\n", "%2f%0d%0a"},
      {"\xb3\xf8", "%b3%f8"},
  };
  for (const auto& c : cases) EXPECT_EQ(ServiceUrlEncode(c.text), c.encoded) << c.text;

  ChannelRequest request;
  request.Command = "IP2";
  // Blanks and tabs around a value are dropped but those inside stay, so " Amy\t" gives Amy and
  // "My Firm " gives My+Firm. The parts are joined by an encoded line break, and the command gets
  // a slash in front. The part after it runs "000+0", the build date and the product together:
  // 000+0261213DAZU.
  request.Operator = " Amy\t";
  request.SocketDate = "2026/12/13";
  request.Product = "DAZU";
  request.Company = "My Firm ";
  request.SiteCode = "SITE";
  request.BuildDate = "261213";
  EXPECT_EQ(BuildChannelSocketRequest(request),
            "Amy%0d%0a2026%2f12%2f13%0d%0aDAZU%0d%0aMy+Firm%0d%0a%2fIP2%0d%0a000%2b0261213DAZU%0d%0aSITE");
}

TEST_F(ServiceChannelTest, NothingIsSentBeforeLoginWhileBusyOrWithEverythingOff) {
  ServiceChannel channel = MakeChannel();
  channel.Start();
  NextCycle(channel);
  EXPECT_TRUE(commands->empty());  // every switch off
  Global.Settings.Switches["AutoUpdateCCCode"] = true;
  channel.Start();
  // The three obstacles are tried one at a time, with the others out of the way: logged out, then
  // busy, then the update form present. That shows each one is enough to hold the request back.
  Global.LoggedIn = false;
  NextCycle(channel);
  Global.LoggedIn = true;
  Global.SystemBusy = true;
  NextCycle(channel);
  EXPECT_TRUE(commands->empty());
  Global.SystemBusy = false;
  {
    // The update form, open from a menu, keeps the periodic requests back.
    TUpgradeFromMorvekFrm form;
    NextCycle(channel);
    EXPECT_TRUE(commands->empty());
  }
  // The form has gone with its scope, so this cycle has no obstacle left. The request it sends
  // proves that the earlier silence came from the obstacles and not from a channel that was idle
  // anyway.
  NextCycle(channel);
  EXPECT_EQ(*commands, std::vector<std::string>{"IP2"});
}

TEST_F(ServiceChannelTest, AddressPhaseRunsEveryTwoMinutesUntilTheHostSaysBlank) {
  Global.Settings.Switches["AutoUpdateCCCode"] = true;
  ServiceChannel channel = MakeChannel();
  channel.Start();
  // One minute is too short for the two-minute interval. The next two cycles each send IP2, and
  // with the script still empty they get no answer, so the address phase goes on.
  NextCycle(channel, 1);
  EXPECT_TRUE(commands->empty());
  NextCycle(channel, 2);
  NextCycle(channel, 2);
  EXPECT_EQ(commands->size(), 2u);
  replies->push_back("Blank");
  NextCycle(channel, 2);
  // Three requests have gone out by now, yet the count is 10: the "Blank" reply moves it straight
  // to the value that ends the address phase.
  EXPECT_EQ(channel.State().AddressRequestCount, 10);
  NextCycle(channel, 2);  // now thirty minutes apart
  EXPECT_EQ(commands->size(), 3u);
  // The rates' switch is off, so their turn passes without a command but still uses up its half
  // hour. The tariff's GC3 therefore follows one cycle later.
  NextCycle(channel, 30);  // the rates' turn, not asked for
  NextCycle(channel, 30);
  EXPECT_EQ(*commands, (std::vector<std::string>{"IP2", "IP2", "IP2", "GC3"}));
}

TEST_F(ServiceChannelTest, ChecksRotateRatesTariffCodesWithTheirSkips) {
  for (const char* key : {"AutoUpdateRate", "AutoUpdateCCCode", "AutoUpdateNewCode"})
    Global.Settings.Switches[key] = true;
  ServiceChannel channel = MakeChannel();
  channel.Start();
  // A count of 10 means the address phase is over, so the first cycle goes directly to the checks.
  channel.State().AddressRequestCount = 10;
  // Starting at noon keeps all nine cycles on the 16th: nine times 1865 seconds is about 4 hours
  // 40 minutes. A later start could cross midnight and bring in another day's rule for the rates.
  clock->Set(EncodeDate(2026, 12, 16) + 0.5);  // a day ending in 6: rates every turn
  for (int cycle = 0; cycle < 9; ++cycle) NextCycle(channel);
  // Nine cycles give seven commands. The turns run rates, tariff, codes, and the codes let their
  // first two turns pass, so NC0 goes out in the ninth cycle.
  EXPECT_EQ(*commands, (std::vector<std::string>{"GR3", "GC3", "GR3", "GC3", "GR3", "GC3", "NC0"}));
}

TEST_F(ServiceChannelTest, RatesAreDueEveryTurnOnDaysEndingInSixToEightElseEverySecond) {
  ServiceChannel channel = MakeChannel();
  for (int day : {6, 7, 8, 16, 17, 18, 26, 27, 28}) {
    EXPECT_TRUE(channel.RatesTurnDue(EncodeDate(2026, 12, day))) << day;
    EXPECT_TRUE(channel.RatesTurnDue(EncodeDate(2026, 12, day))) << day;
  }
  for (int day : {1, 5, 9, 10, 19, 30}) {
    // On these days each call flips a remembered state, so asking is itself a turn and must not be
    // repeated for one decision. The state carries over from day to day, so the test requires two
    // different answers without saying which comes first.
    const bool first = channel.RatesTurnDue(EncodeDate(2026, 12, day));
    const bool second = channel.RatesTurnDue(EncodeDate(2026, 12, day));
    EXPECT_NE(first, second) << day;
  }
}

TEST_F(ServiceChannelTest, AnnouncedAddressesAreRecordedButNeverStored) {
  ServiceChannel channel = MakeChannel();
  // A plain "Yes" does not say what it is about; the check kind set here supplies the subject of
  // the question.
  channel.State().CheckKind = kTariffCheck;
  Global.Settings.Texts["MorvekFTPIP2"] = "ftp2.example";
  const struct {
    const char* reply;
    bool asks;
  } cases[] = {
      {"Yes;new.host;new.ftp", true}, {"Yes;new.host", true}, {"FTPIP2 Blank", false},
      {"FTPIP2 9.9.9.9", false},      {"Blank", false},
  };
  for (const auto& c : cases) {
    questions.clear();
    channel.HandleReply(c.reply);
    EXPECT_EQ(Global.MorvekHostIP, "host.example") << c.reply;
    EXPECT_EQ(Global.MorvekFTPIP, "ftp.example") << c.reply;
    EXPECT_EQ(Global.Settings.Text("MorvekFTPIP2"), "ftp2.example") << c.reply;
    EXPECT_EQ(questions.size(), c.asks ? 1u : 0u) << c.reply;
    EXPECT_FALSE(Global.SystemBusy);
  }
  // The host named by the "Yes" replies is still on record after the later ones, which name none.
  EXPECT_EQ(LastHostAnnouncement().HostIP, "new.host");
  EXPECT_EQ(channel.State().AddressRequestCount, 10);
}

TEST_F(ServiceChannelTest, DecliningAnUpdateStopsOnlyThatKind) {
  ServiceChannel channel = MakeChannel();
  channel.State().RatesCheckPending = channel.State().TariffCheckPending = true;
  channel.State().CheckKind = kTariffCheck;
  answerYes = false;
  channel.HandleReply("Yes");
  EXPECT_FALSE(channel.State().TariffCheckPending);
  EXPECT_TRUE(channel.State().RatesCheckPending);
  EXPECT_TRUE(opened.empty());
  // Questions are kept in Big5 as the view receives them, so they are converted before being
  // compared with the UTF-8 text in this source.
  EXPECT_NE(Big5ToUtf8(questions.at(0)).find("[稅則稅率] 有更新資料。"), std::string::npos);
  answerYes = true;
  channel.State().CheckKind = kRatesCheck;
  channel.HandleReply("Yes");
  EXPECT_EQ(opened, std::vector<int>{kRatesCheck});
}

TEST_F(ServiceChannelTest, AnExceptionWhileHandlingAReplyFreesTheProgram) {
  ServiceChannel channel = MakeChannel();
  channel.State().CheckKind = kRatesCheck;
  throwOnAsk = true;
  // The exception must stop inside HandleReply, or the test itself would fail. The busy flag has
  // to be cleared on that path too, since a flag left on would hold back the periodic requests.
  channel.HandleReply("Yes");
  EXPECT_FALSE(Global.SystemBusy);
}

TEST_F(ServiceChannelTest, TheCodeUpdateOpensTheUpdateWhateverTheHostSays) {
  ServiceChannel channel = MakeChannel();
  // "No" would normally mean there is nothing to fetch, but the user asked for this update, so the
  // form opens all the same.
  replies->push_back("No");
  EXPECT_TRUE(channel.RequestCodeUpdate());
  EXPECT_EQ(*commands, std::vector<std::string>{"NC0"});
  EXPECT_EQ(opened, std::vector<int>{kCodesCheck});
  EXPECT_FALSE(channel.State().ManualCodeCheck);
  EXPECT_FALSE(Global.SystemBusy);
  // A command given while the program is busy is turned down with a message, where the periodic
  // cycle just stays silent.
  Global.SystemBusy = true;
  EXPECT_FALSE(channel.RequestCodeUpdate());
  EXPECT_EQ(ui->Messages().back().Text, "系統忙碌中，稍後再試 !");
}

TEST_F(ServiceChannelTest, TheHostTimeIsShownAsADifferenceAndNeverSet) {
  ServiceChannel channel = MakeChannel();
  const TDateTime before = clock->Now();
  const long offset = LocalUtcOffsetSeconds(before);
  // The host's UTC time 90 seconds ahead of this machine.
  const TDateTime hostUtc = before - offset / 86400.0 + 90 / 86400.0;
  const DateParts date = DecodeDate(hostUtc);
  const TimeParts time = DecodeTime(hostUtc);
  char reply[40];
  std::snprintf(reply, sizeof reply, "TS%04d/%02d/%02d %02d:%02d:%02d", date.Year, date.Month, date.Day,
                time.Hour, time.Minute, time.Second);
  replies->push_back(reply);
  channel.RequestTime(false);  // the start-up request: marked, not shown
  EXPECT_TRUE(channel.State().HostTimeReceived);
  EXPECT_TRUE(ui->Messages().empty());
  replies->push_back(reply);
  channel.RequestTime(true);
  // The difference is host time minus local time, so a positive number means this machine is slow,
  // as the message says.
  EXPECT_EQ(channel.State().LastTimeDifference, 90);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("慢 90 秒"), std::string::npos);
  EXPECT_EQ(clock->Now(), before);

  // The flag is still set from the replies above and must be cleared first, or the impossible date
  // and time could not be seen to leave it alone.
  channel.State().HostTimeReceived = false;
  channel.HandleReply("TS2026/13/45 99:99:99");
  EXPECT_FALSE(channel.State().HostTimeReceived);
}

TEST_F(ServiceChannelTest, LineTransportTalksToAHostOnLoopback) {
  auto host = StartLineServer("Blank");
  ServiceChannelSettings settings;
  settings.Host = "127.0.0.1";
  settings.LinePort = host->Port();
  settings.TimeoutMs = 2000;
  Global.Settings.Switches["AutoUpdateCCCode"] = true;
  // The view has no callbacks; none is needed, because "Blank" asks no question and opens nothing.
  // The line exchange finishes inside the tick, so the request and the new count can be checked
  // directly after it.
  ServiceChannel channel(MakeTcpServiceTransport(settings), {}, "SITE");
  channel.Start();
  NextCycle(channel, 2);
  ASSERT_EQ(host->Requests().size(), 1u);
  EXPECT_TRUE(host->Requests()[0].starts_with("IP2:Amy       :"));
  EXPECT_TRUE(host->Requests()[0].ends_with("\r\n"));
  EXPECT_EQ(channel.State().AddressRequestCount, 10);
}

TEST_F(ServiceChannelTest, ASilentHostEndsAtTheTimeOut) {
  // The host takes the connection, but its handler returns false and so sends nothing.
  LoopbackServer host([](const std::string&, std::string&) { return false; });
  ServiceChannelSettings settings;
  settings.Host = "127.0.0.1";
  settings.SocketPort = host.Port();
  settings.TimeoutMs = 200;
  ServiceChannel channel(MakeTcpServiceTransport(settings), {}, "SITE");
  // True means that the request was made, not that it was answered.
  EXPECT_TRUE(channel.RequestTime(true));
  EXPECT_FALSE(channel.State().HostTimeReceived);
  EXPECT_FALSE(Global.SystemBusy);
  ASSERT_EQ(ui->Messages().size(), 1u);  // the user asked: the silence is told
  EXPECT_TRUE(ui->Messages()[0].Text.starts_with("系統主機沒有回應"));
}

// In the window the socket form is waited for by the message loop: a
// command returns before the host answers, the window goes on meanwhile,
// and the reply (or the silence) is dealt with when it comes.
TEST_F(ServiceChannelTest, TheSocketFormIsWaitedForByTheMessageLoop) {
  struct LoopExchange {
    // Installing a starter hands back the previous one, which the destructor puts back even if an
    // assertion leaves the test early. Being declared first, this object is destroyed last, after
    // the channels and servers.
    TcpExchangeStarter before = InstallTcpExchangeStarter(QtTcpExchangeStarter());
    ~LoopExchange() { InstallTcpExchangeStarter(before); }
  } loop;
  LoopbackServer silent([](const std::string&, std::string&) { return false; });
  ServiceChannelSettings settings;
  settings.Host = "127.0.0.1";
  settings.SocketPort = silent.Port();
  settings.TimeoutMs = 300;
  {
    ServiceChannel channel(MakeTcpServiceTransport(settings), {}, "SITE");
    EXPECT_TRUE(channel.RequestTime(true));
    EXPECT_FALSE(Global.SystemBusy);
    EXPECT_TRUE(ui->Messages().empty()) << "the command does not wait for the host";
    // The exchange advances while qWaitFor runs the event loop. Five seconds leave ample room for
    // the 300 ms time-out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui->Messages().empty(); }, 5000));
    EXPECT_TRUE(ui->Messages()[0].Text.starts_with("系統主機沒有回應"));
  }

  LoopbackServer host([](const std::string& request, std::string& reply) {
    if (request.empty()) return false;
    reply = "Blank";
    return true;
  });
  settings.SocketPort = host.Port();
  settings.TimeoutMs = 5000;
  Global.Settings.Switches["AutoUpdateCCCode"] = true;
  ServiceChannel channel(MakeTcpServiceTransport(settings), {}, "SITE");
  channel.Start();
  NextCycle(channel, 2);
  // The request is counted as it goes out, so 1 means sent and unanswered; the jump to 10 shows
  // that "Blank" has arrived.
  EXPECT_EQ(channel.State().AddressRequestCount, 1) << "the tick returns before the reply";
  EXPECT_TRUE(QTest::qWaitFor([&] { return channel.State().AddressRequestCount == 10; }, 5000));
  ASSERT_EQ(host.Requests().size(), 1u);
  EXPECT_NE(host.Requests()[0].find("%0d%0a%2fIP2%0d%0a"), std::string::npos);
}

TEST_F(ServiceChannelTest, AddressQueryFallsBackToTheNeighbourPortOnce) {
  LoopbackServer host([](const std::string& request, std::string& reply) {
    if (request.empty()) return false;
    reply = "203.0.113.7%20";
    return true;
  });
  ServiceChannelSettings settings;
  settings.Host = "127.0.0.1";
  settings.SocketPort = ClosedPort();
  settings.SocketFallbackPort = host.Port();
  settings.TimeoutMs = 2000;
  const PublicAddressAnswer answer = QueryPublicAddress(settings);
  // The escaped blank is decoded and kept: the address is not trimmed.
  EXPECT_EQ(answer.Address, "203.0.113.7 ");
  EXPECT_EQ(answer.LastPort, host.Port());
  EXPECT_NE(host.Requests().at(0).find("%0d%0a%2fGIP%0d%0a"), std::string::npos);

  settings.SocketFallbackPort = ClosedPort();
  const PublicAddressAnswer failed = QueryPublicAddress(settings);
  EXPECT_FALSE(failed.Address);
  // Both ports refuse here, and the one reported is the last tried.
  EXPECT_EQ(failed.LastPort, settings.SocketFallbackPort);
  // The warning names the system's error number of the refused connection.
  EXPECT_EQ(Big5ToUtf8(failed.Failure), "連線至系統主機失敗 (" + std::to_string(ECONNREFUSED) + ") !");
  EXPECT_EQ(failed.FailureType, mtWarning);

  // A port without a neighbour to try reports the failure as an error.
  settings.SocketFallbackPort = 0;
  const PublicAddressAnswer raised = QueryPublicAddress(settings);
  EXPECT_FALSE(raised.Address);
  EXPECT_EQ(raised.LastPort, settings.SocketPort);
  EXPECT_EQ(raised.FailureType, mtError);
  // The error number and its brackets are plain ASCII, which does not occur as the second byte of
  // a Big5 character, so this text can be searched without converting it.
  EXPECT_NE(raised.Failure.find("(" + std::to_string(ECONNREFUSED) + ")"), std::string::npos);
}

}  // namespace
}  // namespace vyr::test
