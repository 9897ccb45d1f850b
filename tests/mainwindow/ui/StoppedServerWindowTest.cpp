// The program's window while the server of its shared database has stopped
// answering (a relay the test stops stands in for the server): opening the
// line-item editor and the login's time request wait for the server once
// for the outage, not once for each table, the user is told once, and a
// first start that meets the stopped server says so in the user's words.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/Global.h"
#include "mainwindow/ui/DeclarationRoadSteps.h"
#include "platform/db/ServerOutage.h"
#include "support/DbTestSupport.h"
#include "support/StoppableServerRelay.h"

namespace vyr {
namespace {

using namespace literals;

// The longest time the event loop stood still while it lives: a timer that
// fires in every loop the windows run, modal ones included. Reported, never
// compared with a fixed time.
class StallMeter {
 public:
  StallMeter() {
    since_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, since_.restart()); });
    timer_.start(10);
  }
  qint64 LongestMs() {
    longest_ = std::max(longest_, since_.restart());
    return longest_;
  }

 private:
  QTimer timer_;
  QElapsedTimer since_;
  qint64 longest_ = 0;
};

class StoppedServerWindowTest : public test::DeclarationRoadTest {
 protected:
  // The test server's database, reached through the relay.
  bool PointAtRelay(const char* tag) {
    if (!test::MariaDbTestParams(server_)) return false;
    own_ = std::make_unique<test::ServerDatabase>(server_, tag);
    relay_ = std::make_unique<test::StoppableServerRelay>(server_.Socket);
    DatabaseParams throughRelay = server_;
    throughRelay.Socket = relay_->Socket();
    PointAtServer(throughRelay, own_->Params().DatabaseName);
    return true;
  }
  // The waits for the server since the counts given: connections tried
  // (each up to the connection time-out) and statements cut for silence.
  static std::uint64_t WaitsSince(const ServerUseCounts& before) {
    const ServerUseCounts now = CurrentServerUseCounts();
    return now.ConnectTries - before.ConnectTries + now.SilenceCuts - before.SilenceCuts;
  }
  int Shown(const std::string& text) const {
    const std::vector<std::string> texts = ui->Texts();
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const std::string& shown) {
      return shown.find(text) != std::string::npos;
    }));
  }
  // Whether a message holds the engine's own words or a statement.
  bool ShownRaw() const {
    for (const std::string& text : ui->Texts())
      for (const char* raw :
           {"General SQL error", "gone away", "SELECT", "Cannot connect", "Can't connect", "Lost connection"})
        if (text.find(raw) != std::string::npos) return true;
    return false;
  }

  DatabaseParams server_;
  std::unique_ptr<test::ServerDatabase> own_;
  std::unique_ptr<test::StoppableServerRelay> relay_;
};

TEST_F(StoppedServerWindowTest, TheLineItemEditorAndTheLoginTimerWaitOnceForAStoppedServer) {
  if (!PointAtRelay("stopwin")) GTEST_SKIP() << "needs the MariaDB test server";
  TVYRFrm window;
  StartADeclaration(window, DataFolder() + "A1150001.DBD");
  if (HasFatalFailure()) return;
  const std::size_t textsBefore = ui->Texts().size();

  relay_->Stop();
  const ServerUseCounts before = CurrentServerUseCounts();
  StallMeter meter;
  bool opened = false;
  OnModal("EditBodyFrm", [&opened](QWidget& editor) {
    opened = true;
    static_cast<TEditBodyFrm&>(editor).ExitSBtnClick();
  });
  QTest::keyClick(&window, Qt::Key_B);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_TRUE(opened);
  const std::uint64_t editorWaits = WaitsSince(before);
  // The login's time request as the channel's timer makes it after a
  // login, and the timer's next turn.
  auto* mailTimer = window.findChild<QTimer*>("MailTimer");
  ASSERT_NE(mailTimer, nullptr);
  int turns = 0;
  QObject::connect(mailTimer, &QTimer::timeout, [&turns] { ++turns; });
  mailTimer->start(0);
  while (turns < 2) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  mailTimer->stop();
  const qint64 longest = meter.LongestMs();
  std::cout << "[ stalls ] longest " << longest << " ms; waits " << WaitsSince(before) << ", uses not tried "
            << CurrentServerUseCounts().NotTried - before.NotTried << "\n";
  RecordProperty("longest_stall_ms", static_cast<int>(longest));
  for (std::size_t i = textsBefore; i < ui->Texts().size(); ++i)
    std::cout << "[ told ] " << ui->Texts()[i] << "\n";

  EXPECT_LE(editorWaits, 1u) << "the editor waited for the server once for each table";
  EXPECT_LE(WaitsSince(before), 1u) << "the login timer waited again for the same outage";
  EXPECT_GT(CurrentServerUseCounts().NotTried, before.NotTried);
  EXPECT_EQ(Shown("資料庫伺服器沒有回應 !"), 1) << "told once for the outage";
  EXPECT_EQ(Shown("與資料庫伺服器的連線中斷 !"), 0);
  EXPECT_GT(ui->Texts().size(), textsBefore);
  EXPECT_FALSE(ShownRaw());

  relay_->Resume();
  window.close();
}

// The server answered the start's connection and stops before the window
// first shows: the user hears it once, in the words of every later start (no
// engine text, no message of a lost connection), waits once, and may end.
TEST_F(StoppedServerWindowTest, AFirstStartThatMeetsAStoppedServerSaysSoInTheUsersWords) {
  if (!PointAtRelay("stopstart")) GTEST_SKIP() << "needs the MariaDB test server";
  TVYRFrm window;
  ASSERT_TRUE(window.FormCreate());
  relay_->Stop();
  const ServerUseCounts before = CurrentServerUseCounts();
  ui->Answer(mrCancel);
  window.show();
  while (window.isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_EQ(Shown("無法連線到資料庫伺服器 !"), 1);
  EXPECT_EQ(ui->Texts().size(), 1u) << ui->Texts().back();
  EXPECT_FALSE(ShownRaw());
  EXPECT_EQ(WaitsSince(before), 1u);
  EXPECT_FALSE(Global.LoggedIn);
  EXPECT_FALSE(Global.StartupSucceeded);
  relay_->Resume();
}

}  // namespace
}  // namespace vyr
