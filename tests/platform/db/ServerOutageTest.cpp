// A server that stops answering while the program works, outside a save:
// the use that finds it silent is the only one that waits, later uses fail
// at once, the user is told once for the outage, and the first use after the
// server answers again connects as usual. A server that is only busy keeps
// its statement. A server that answers but takes no writes while another
// client holds its global read lock (as a backup does) costs one wait too:
// the first write waits the busy wait, later writes fail at once while
// reads go on, and the first write after the lock goes through; a row
// another workstation holds stays a locked row.
#include "platform/db/ServerOutage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerAnswerLimit.h"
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
    // Never leaves the server (shared by the other suites) holding its writes.
    if (own_) own_->Execute("UNLOCK TABLES");
    InstallSharedDatabaseReport(nullptr);
    UnregisterDatabase("SHARED");
    own_.reset();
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

  // A database of the test's own on the server, registered as SHARED with
  // a busy wait of one second, and a table with one row.
  void MakeBusyDatabase(const char* tag) {
    own_ = std::make_unique<test::ServerDatabase>(server_, tag);
    DatabaseParams params = own_->Params();
    params.BusyWaitMs = 1000;
    RegisterDatabase("SHARED", params);
    address_ = ServerAddressOf(params);
    ASSERT_TRUE(Use("CREATE TABLE T (A INT PRIMARY KEY, B INT) ENGINE=InnoDB"));
    ASSERT_TRUE(Use("INSERT INTO T VALUES (1, 1)"));
  }
  static std::uint64_t BusyWaitsSince(const ServerUseCounts& before) {
    return CurrentServerUseCounts().BusyWaits - before.BusyWaits;
  }

  DatabaseParams server_;
  std::vector<SharedDatabaseTrouble> told;
  std::unique_ptr<test::ServerDatabase> own_;
  ServerAddress address_;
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

// Nothing listens at the address, or no socket to it can be made (a path
// past the system's limit, as under a deep temporary folder): the connection
// fails at once and the server counts as down until it greets.
TEST_F(ServerOutageTest, AnAddressWithoutAServerIsKnownDownAfterOneTry) {
  for (const std::string& socket :
       {Folder() + "no-server.sock", Folder() + std::string(120, 'd') + "/no-server.sock"}) {
    SCOPED_TRACE(socket);
    told.clear();
    DatabaseParams nowhere = server_;
    nowhere.Socket = socket;
    RegisterDatabase("SHARED", nowhere);
    const ServerUseCounts before = CurrentServerUseCounts();
    for (int use = 0; use < 4; ++use) EXPECT_FALSE(Use("SELECT 1")) << use;
    EXPECT_EQ(CurrentServerUseCounts().ConnectTries - before.ConnectTries, 1u);
    EXPECT_TRUE(ServerKnownDown(nowhere));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], SharedDatabaseTrouble::ServerDown);
    ForgetServerOutage(nowhere);
    EXPECT_FALSE(ServerKnownDown(nowhere));
    UnregisterDatabase("SHARED");
  }
}

TEST_F(ServerOutageTest, ABackupsLockCostsOneWaitToldOnceReadsGoOnAndTheFirstWriteAfterItGoesThrough) {
  MakeBusyDatabase("busy");
  if (HasFatalFailure()) return;
  own_->Execute("FLUSH TABLES WITH READ LOCK");
  ServerUseCounts before = CurrentServerUseCounts();

  EXPECT_FALSE(Use("UPDATE T SET B = 2 WHERE A = 1")) << "the first write waits and fails";
  EXPECT_EQ(BusyWaitsSince(before), 1u);
  EXPECT_TRUE(ServerTakesNoWrites(address_));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], SharedDatabaseTrouble::ServerBusy);

  // Every kind of write after it fails at once; reads, and a table of the
  // connection's own, go on.
  for (const char* write : {"INSERT INTO T VALUES (2, 2)", "UPDATE T SET B = 3", "DELETE FROM T",
                            "REPLACE INTO T VALUES (1, 4)", "SELECT B FROM T WHERE A = 1 FOR UPDATE",
                            "  select B from T where A = 1 for update ", "ALTER TABLE T ADD C INT"})
    EXPECT_FALSE(Use(write)) << write;
  for (const char* read : {"SELECT B FROM T", "SELECT COUNT(*) FROM T LOCK IN SHARE MODE",
                           "CREATE TEMPORARY TABLE Scratch (A INT)"})
    EXPECT_TRUE(Use(read)) << read;
  EXPECT_EQ(BusyWaitsSince(before), 1u) << "one wait for the busy spell, not one a write";
  EXPECT_EQ(CurrentServerUseCounts().WritesNotTried - before.WritesNotTried, 7u);
  EXPECT_EQ(told.size(), 1u) << "told once for the busy spell";
  EXPECT_FALSE(ServerKnownDown(address_)) << "a busy server is no outage";

  own_->Execute("UNLOCK TABLES");
  before = CurrentServerUseCounts();
  EXPECT_TRUE(Use("UPDATE T SET B = 5 WHERE A = 1"));
  EXPECT_FALSE(ServerTakesNoWrites(address_));
  EXPECT_EQ(BusyWaitsSince(before), 0u);
  auto b = FindDatabase("SHARED")->Conn().Prepare("SELECT B FROM T WHERE A = 1");
  ASSERT_TRUE(b->Step());
  EXPECT_EQ(b->Column(0).AsInt64(), 5) << "no write given up during the spell went through after it";
  EXPECT_EQ(told.size(), 1u);
}

// Where a user waits for the server (a save), the busy wait ends the scope's
// use of the server and the one who waits says so: the engine tells nothing.
TEST_F(ServerOutageTest, ASaveScopeLearnsTheServerIsBusyAndTellsItself) {
  MakeBusyDatabase("busysave");
  if (HasFatalFailure()) return;
  own_->Execute("FLUSH TABLES WITH READ LOCK");
  ServerAnswerLimit save(8);
  EXPECT_FALSE(Use("INSERT INTO T VALUES (2, 2)"));
  EXPECT_TRUE(save.ServerBusy());
  EXPECT_TRUE(save.ServerFailed());
  EXPECT_EQ(save.Cut(), 0) << "the server gave the write up itself";
  EXPECT_TRUE(told.empty());
  EXPECT_TRUE(BusySpellTold(address_));
}

// A row another workstation holds is waited for as before and reported as a
// locked row; the server is not taken for a busy one.
TEST_F(ServerOutageTest, ARowHeldElsewhereStaysALockedRow) {
  MakeBusyDatabase("rowlock");
  if (HasFatalFailure()) return;
  DatabaseParams other = own_->Params();
  const std::shared_ptr<Database> holder = Database::Open("HOLDER", other);
  holder->StartTransaction();
  holder->Conn().Execute("UPDATE T SET B = 9 WHERE A = 1");
  try {
    FindDatabase("SHARED")->Conn().Execute("UPDATE T SET B = 2 WHERE A = 1");
    ADD_FAILURE() << "the row held elsewhere was written";
  } catch (const DbError& error) {
    EXPECT_EQ(error.Kind(), DbErrorKind::RecordLocked) << error.what();
  }
  holder->Rollback();
  EXPECT_FALSE(ServerTakesNoWrites(address_));
  EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace vyr
