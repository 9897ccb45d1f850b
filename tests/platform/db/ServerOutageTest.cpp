// A server that stops answering while the program works, outside a save:
// the use that finds it silent is the only one that waits, later uses fail
// at once, the user is told once for the outage, and the first use after the
// server answers again connects as usual. A server that is only busy keeps
// its statement.
#include "platform/db/ServerOutage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "support/DbTestSupport.h"
#include "support/StoppableServerRelay.h"

namespace vyr {
namespace {

class ServerOutageTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (!test::MariaDbTestParams(server_)) GTEST_SKIP() << "needs the MariaDB test server";
    InstallSharedDatabaseReport([this](SharedDatabaseTrouble trouble, const std::string&,
                                       const std::string&) { told.push_back(trouble); });
  }
  void TearDown() override {
    InstallSharedDatabaseReport(nullptr);
    UnregisterDatabase("SHARED");
    ProgramTest::TearDown();
  }
  // The waits for the server since the counts given: connections tried
  // (each up to the connection time-out) and statements cut for silence.
  static std::uint64_t WaitsSince(const ServerUseCounts& before) {
    const ServerUseCounts now = CurrentServerUseCounts();
    return now.ConnectTries - before.ConnectTries + now.SilenceCuts - before.SilenceCuts;
  }
  // One use of the database as a form makes it; false when it failed for
  // want of the server.
  static bool Use(const std::string& sql) {
    try {
      FindDatabase("SHARED")->Conn().Execute(sql);
      return true;
    } catch (const DbError& error) {
      EXPECT_EQ(error.Kind(), DbErrorKind::NoConnection) << error.what();
      return false;
    }
  }
  // Until the look at the server sees it greet again (the relay answers on
  // its own thread).
  static bool AnswersAgain(const DatabaseParams& params) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ServerKnownDown(params))
      if (std::chrono::steady_clock::now() > until) return false;
    return true;
  }

  DatabaseParams server_;
  std::vector<SharedDatabaseTrouble> told;
};

TEST_F(ServerOutageTest, OneWaitForOneOutageToldOnceAndTheUseAfterItConnects) {
  test::ServerDatabase own(server_, "outage");
  test::StoppableServerRelay relay(server_.Socket);
  DatabaseParams throughRelay = own.Params();
  throughRelay.Socket = relay.Socket();
  RegisterDatabase("SHARED", throughRelay);
  ASSERT_TRUE(Use("CREATE TABLE T (A INT)"));

  relay.Stop();
  ServerUseCounts before = CurrentServerUseCounts();
  // The connection in hand waits until the server is found silent; the
  // uses after it (the code tables of a form, one after another) and a
  // second command fail at once.
  EXPECT_FALSE(Use("INSERT INTO T VALUES (1)"));
  for (int use = 0; use < 6; ++use) EXPECT_FALSE(Use("SELECT COUNT(*) FROM T")) << use;
  EXPECT_FALSE(Use("INSERT INTO T VALUES (2)"));
  EXPECT_EQ(WaitsSince(before), 1u) << "one wait for one outage, not one a use";
  EXPECT_GE(CurrentServerUseCounts().NotTried - before.NotTried, 7u);
  EXPECT_TRUE(ServerKnownDown(throughRelay));
  ASSERT_EQ(told.size(), 1u) << "told once for the outage";
  EXPECT_EQ(told[0], SharedDatabaseTrouble::ServerDown);

  // The server answers again: the next use connects as usual.
  relay.Resume();
  ASSERT_TRUE(AnswersAgain(throughRelay));
  before = CurrentServerUseCounts();
  EXPECT_TRUE(Use("INSERT INTO T VALUES (3)"));
  EXPECT_EQ(CurrentServerUseCounts().ConnectTries - before.ConnectTries, 1u);
  EXPECT_EQ(told.size(), 1u);

  // A new outage met by a connection: one wait, told once more.
  relay.Stop();
  CloseAllDatabases();
  before = CurrentServerUseCounts();
  for (int use = 0; use < 3; ++use) EXPECT_FALSE(Use("SELECT 1")) << use;
  EXPECT_EQ(WaitsSince(before), 1u);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], SharedDatabaseTrouble::ServerDown);
}

// A statement that runs longer than the server may be silent is kept: the
// server greets a connection of its own, so it is busy, not gone.
TEST_F(ServerOutageTest, ABusyServerKeepsItsLongStatement) {
  test::ServerDatabase own(server_, "busy");
  RegisterDatabase("SHARED", own.Params());
  const ServerUseCounts before = CurrentServerUseCounts();
  EXPECT_TRUE(Use("DO SLEEP(5)"));
  EXPECT_EQ(CurrentServerUseCounts().SilenceCuts, before.SilenceCuts);
  EXPECT_FALSE(ServerKnownDown(own.Params()));
  EXPECT_TRUE(told.empty());
}

// Nothing listens at the address: the connection fails at once and the
// server counts as down until it greets.
TEST_F(ServerOutageTest, AnAddressWithoutAServerIsKnownDownAfterOneTry) {
  DatabaseParams nowhere = server_;
  nowhere.Socket = Folder() + "no-server.sock";
  RegisterDatabase("SHARED", nowhere);
  const ServerUseCounts before = CurrentServerUseCounts();
  for (int use = 0; use < 4; ++use) EXPECT_FALSE(Use("SELECT 1")) << use;
  EXPECT_EQ(CurrentServerUseCounts().ConnectTries - before.ConnectTries, 1u);
  EXPECT_TRUE(ServerKnownDown(nowhere));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], SharedDatabaseTrouble::ServerDown);
  ForgetServerOutage(nowhere);
  EXPECT_FALSE(ServerKnownDown(nowhere));
}

}  // namespace
}  // namespace vyr
