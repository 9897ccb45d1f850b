// The fixture of the database suites: the same tests run on the local engine
// (a fresh folder) and on the MariaDB test server that the test command
// starts (its socket in VYR_TEST_MARIADB_SOCKET); without a server the
// MariaDB half is skipped and says so.
#pragma once

#include <memory>
#include <string>

#include "platform/db/Database.h"
#include "support/TestServices.h"

namespace vyr::test {

// The MariaDB test database, or nullopt-like empty params when no server runs.
bool MariaDbTestParams(DatabaseParams& params);

// A database of the test's own on the MariaDB test server, named after the
// tag and the process (tests run in parallel processes), with an account of
// its own when a password is given; both are dropped with the object.
// Params() reach it through the account (root without a password).
class ServerDatabase {
 public:
  ServerDatabase(const DatabaseParams& server, const std::string& tag, const std::string& password = {},
                 const std::string& charset = "utf8mb4 COLLATE utf8mb4_bin");
  ~ServerDatabase();
  const DatabaseParams& Params() const { return params_; }
  // Runs a statement as root (grants, kills).
  void Execute(const std::string& sql) const;

 private:
  std::shared_ptr<Database> root_;
  DatabaseParams params_;
};

class DbEngineTest : public ProgramTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;
  bool Shared() const { return GetParam() == "MariaDB"; }
  // A second, independent connection to the same database (another workstation).
  std::shared_ptr<Database> SecondConnection() const;

  DatabaseParams params;
  std::shared_ptr<Database> db;

 private:
  std::string ownDatabase_;
};

// A test whose main database (the default alias) is a fresh local folder,
// Global.DatabasePath.
class MainDatabaseTest : public ProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::shared_ptr<Database> db;
};

std::string EngineName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace vyr::test
