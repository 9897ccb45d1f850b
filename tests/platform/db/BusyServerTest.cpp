// A server that answers but takes no writes while another client holds its
// global read lock (as a backup does): the first write waits the busy wait
// and fails, told once as a busy server; later writes fail at once while
// reads go on; the first write after the lock is released goes through. A
// row another workstation holds stays a locked row, not a busy server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerAnswerLimit.h"
#include "platform/db/ServerOutage.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class BusyServerTest : public test::ProgramTest {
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
  // A database of the test's own on the server, registered as SHARED with
  // a busy wait of one second, and a table with one row.
  void MakeDatabase(const char* tag) {
    own_ = std::make_unique<test::ServerDatabase>(server_, tag);
    DatabaseParams params = own_->Params();
    params.BusyWaitMs = 1000;
    RegisterDatabase("SHARED", params);
    address_ = ServerAddressOf(params);
    ASSERT_TRUE(Use("CREATE TABLE T (A INT PRIMARY KEY, B INT) ENGINE=InnoDB"));
    ASSERT_TRUE(Use("INSERT INTO T VALUES (1, 1)"));
  }
  // One use of the database; false when it failed for want of the server.
  static bool Use(const std::string& sql) {
    try {
      auto statement = FindDatabase("SHARED")->Conn().Prepare(sql);
      while (statement->Step()) {
      }
      return true;
    } catch (const DbError& error) {
      EXPECT_EQ(error.Kind(), DbErrorKind::NoConnection) << error.what();
      return false;
    }
  }
  static std::uint64_t BusyWaitsSince(const ServerUseCounts& before) {
    return CurrentServerUseCounts().BusyWaits - before.BusyWaits;
  }

  DatabaseParams server_;
  std::unique_ptr<test::ServerDatabase> own_;
  ServerAddress address_;
  std::vector<SharedDatabaseTrouble> told;
};

TEST_F(BusyServerTest, ABackupsLockCostsOneWaitToldOnceReadsGoOnAndTheFirstWriteAfterItGoesThrough) {
  MakeDatabase("busy");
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
TEST_F(BusyServerTest, ASaveScopeLearnsTheServerIsBusyAndTellsItself) {
  MakeDatabase("busysave");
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
TEST_F(BusyServerTest, ARowHeldElsewhereStaysALockedRow) {
  MakeDatabase("rowlock");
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
