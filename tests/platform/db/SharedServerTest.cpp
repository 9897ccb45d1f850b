// What several workstations on one MariaDB server meet: a connection the
// server drops, an account without a right on a table, TLS the alias asks
// for, and the structure lock that lets one of them change the tables at a
// time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/StructureLock.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// One call of the installed report, copied into strings of its own so a test can look at it after
// the failing statement has returned.
struct TroubleReport {
  SharedDatabaseTrouble Trouble;
  std::string Database;
  std::string Detail;
};

class SharedServerTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // GTEST_SKIP returns from SetUp, so no report is installed and the test body does not run;
    // TearDown still does.
    if (!test::MariaDbTestParams(server_)) GTEST_SKIP() << "needs the MariaDB test server";
    InstallSharedDatabaseReport(
        [this](SharedDatabaseTrouble trouble, const std::string& database, const std::string& detail) {
          reports.push_back({trouble, database, detail});
        });
  }
  void TearDown() override {
    // The installed function holds this fixture's address, so it has to go before the fixture is
    // destroyed.
    InstallSharedDatabaseReport(nullptr);
    ProgramTest::TearDown();
  }
  // CONNECTION_ID() answers for the session that asks, so the query must run on the very
  // connection whose number KILL is to get.
  static std::int64_t ConnectionId(Database& db) {
    auto id = db.Conn().Prepare("SELECT CONNECTION_ID()");
    id->Step();
    return id->Column(0).AsInt64();
  }

  DatabaseParams server_;
  std::vector<TroubleReport> reports;
};

TEST_F(SharedServerTest, ALostConnectionIsReportedOnceAndTheNextUseConnectsAnew) {
  test::ServerDatabase own(server_, "lost");
  RegisterDatabase("SHARED", own.Params());
  const std::shared_ptr<Database> first = FindDatabase("SHARED");
  first->Conn().Execute("CREATE TABLE T (A INT)");
  own.Execute("KILL " + std::to_string(ConnectionId(*first)));

  // The second pass shows that a lost connection stays lost: it fails with the same kind, neither
  // reconnecting unseen nor adding a second report.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      first->Conn().Execute("INSERT INTO T VALUES (1)");
      FAIL() << "the killed connection still ran a statement";
    } catch (const DbError& error) {
      EXPECT_EQ(error.Kind(), DbErrorKind::NoConnection);
    }
  }
  ASSERT_EQ(reports.size(), 1u) << "told once, not at every failing statement";
  EXPECT_EQ(reports[0].Trouble, SharedDatabaseTrouble::ConnectionLost);
  EXPECT_EQ(reports[0].Database, own.Params().DatabaseName);

  const std::shared_ptr<Database> again = FindDatabase("SHARED");
  // The variable first still owns the old object, so a new one cannot share its address and the
  // comparison is meaningful.
  EXPECT_NE(again, first);
  // T was created over the lost connection; finding it here shows that the new one reaches the
  // same database.
  again->Conn().Execute("INSERT INTO T VALUES (2)");
  UnregisterDatabase("SHARED");
}

TEST_F(SharedServerTest, ARightTheAccountLacksIsAnAccessErrorReportedWithTheTable) {
  test::ServerDatabase own(server_, "rights", "Pw-rights-1");
  // The table comes first because MariaDB refuses a table-level GRANT SELECT on a table that does
  // not exist.
  own.Execute("CREATE TABLE `" + own.Params().DatabaseName + "`.`FileMgr` (A INT)");
  // Rights of different levels add up, so the database-wide ones must go, or INSERT would still be
  // allowed beside the SELECT granted on the one table.
  own.Execute("REVOKE ALL ON `" + own.Params().DatabaseName + "`.* FROM '" + own.Params().User +
              "'@'localhost'");
  own.Execute("GRANT SELECT ON `" + own.Params().DatabaseName + "`.`FileMgr` TO '" + own.Params().User +
              "'@'localhost'");
  const auto db = Database::Open("RIGHTS", own.Params());
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      db->Conn().Execute("INSERT INTO FileMgr VALUES (1)");
      FAIL() << "the insert was not refused";
    } catch (const DbError& error) {
      EXPECT_EQ(error.Kind(), DbErrorKind::AccessDenied);
    }
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Trouble, SharedDatabaseTrouble::AccessDenied);
  EXPECT_NE(reports[0].Detail.find("FileMgr"), std::string::npos) << reports[0].Detail;
}

TEST_F(SharedServerTest, AWrongPasswordIsAnAccessErrorAndAMissingServerANoConnectionError) {
  test::ServerDatabase own(server_, "login", "Pw-login-1");
  DatabaseParams wrong = own.Params();
  wrong.Password = "not-it";
  DatabaseParams nowhere = own.Params();
  // A socket path in the test's own folder where nothing listens, so connecting fails before any
  // login.
  nowhere.Socket = Folder() + "no-server.sock";
  const std::pair<DatabaseParams, DbErrorKind> cases[] = {{wrong, DbErrorKind::AccessDenied},
                                                          {nowhere, DbErrorKind::NoConnection}};
  for (const auto& [params, kind] : cases) {
    try {
      Database::Open("LOGIN", params);
      // ADD_FAILURE, unlike FAIL, does not leave the function, so the second case still runs after
      // the first one fails.
      ADD_FAILURE() << "connected";
    } catch (const DbError& error) {
      EXPECT_EQ(error.Kind(), kind) << error.what();
      // Each check matters for one case: nowhere still carries the real password, wrong carries
      // "not-it". Neither may show up in the error text looked at.
      EXPECT_EQ(error.Detail().find("Pw-login-1"), std::string::npos);
      EXPECT_EQ(std::string(error.what()).find("not-it"), std::string::npos);
    }
  }
}

TEST_F(SharedServerTest, TlsRequiredRefusesAServerThatOffersNoneAndPreferredGoesOn) {
  // The test server has no certificate: it offers no TLS.
  test::ServerDatabase own(server_, "tls");
  DatabaseParams required = own.Params();
  required.Tls = DatabaseParams::TlsMode::Required;
  EXPECT_THROW(Database::Open("TLS", required), DbError);
  DatabaseParams preferred = own.Params();
  preferred.Tls = DatabaseParams::TlsMode::Preferred;
  EXPECT_NO_THROW(Database::Open("TLS", preferred));
}

TEST_F(SharedServerTest, TheStructureLockLetsOneWorkstationAtATime) {
  test::ServerDatabase own(server_, "structure");
  const auto first = Database::Open("WS1", own.Params());
  const auto second = Database::Open("WS2", own.Params());
  {
    const StructureLock held(*first);
    ASSERT_TRUE(held.Held());
    // With 0 the constructor comes back while the other connection holds the lock, and the refusal
    // shows in Held(), not as an exception.
    const StructureLock waiting(*second, 0);
    EXPECT_FALSE(waiting.Held());
  }
  // The block's end has destroyed held, which frees the lock for the second connection.
  const StructureLock after(*second, 0);
  EXPECT_TRUE(after.Held());
}

TEST_F(SharedServerTest, ADatabaseOfAnotherCharacterSetKeepsChineseText) {
  // The server's and the database's own character set is latin1: the
  // program's tables carry utf8mb4 themselves.
  test::ServerDatabase own(server_, "latin", {}, "latin1");
  RegisterDatabase("LATIN", own.Params());
  TableDef customer;
  customer.Name = "Customer";
  customer.Field("Code", FieldKind::String, 10).Field("Name", FieldKind::String, 60);
  FindDatabase("LATIN")->CreateTable(customer);
  {
    Table customers("Customer", "LATIN");
    customers.Open();
    customers.Append();
    customers.FieldByName("Code").SetAsString("C01");
    // Eleven characters of two Big5 bytes each make 22 bytes, well within the field's 60, so a
    // difference on reading back is not due to cutting.
    customers.FieldByName("Name").SetAsString("台灣報關行股份有限公司"_b5);
    customers.Post();
  }
  // Closing everything makes the next Table read the row over a new connection; the alias stays
  // registered, so it can still be opened by name.
  CloseAllDatabases();
  Table again("Customer", "LATIN");
  again.Open();
  EXPECT_EQ(again.FieldByName("Name").AsString(), "台灣報關行股份有限公司"_b5);
  again.Close();
  UnregisterDatabase("LATIN");
}

using FolderStructureLockTest = test::ProgramTest;

TEST_F(FolderStructureLockTest, TheLockOfAFolderIsOneAtATime) {
  DatabaseParams params;
  params.Folder = Folder();
  const auto first = Database::Open("F1", params);
  const auto second = Database::Open("F2", params);
  {
    const StructureLock held(*first);
    ASSERT_TRUE(held.Held());
    // The temporary lock lives only until the end of this statement, so it cannot affect the check
    // after the block.
    EXPECT_FALSE(StructureLock(*second, 0).Held());
  }
  EXPECT_TRUE(StructureLock(*second, 0).Held());
}

}  // namespace
}  // namespace vyr
