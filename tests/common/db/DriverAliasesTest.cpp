/*
 * Checks that aliases are listed by driver name, using local and MariaDB aliases registered side
 * by side.
 */
#include "common/db/DriverAliases.h"

#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class DriverAliasesTest : public test::ProgramTest {
 protected:
  // Removes the two aliases this test adds under names of its own.
  void TearDown() override {
    UnregisterDatabase("SqlOut");
    UnregisterDatabase("ARCHIVE");
    ProgramTest::TearDown();
  }
};

TEST_F(DriverAliasesTest, AliasesByDriverInRegistryOrder) {
  DatabaseParams local;
  local.Folder = Folder();
  DatabaseParams shared;
  shared.Engine = DatabaseParams::EngineKind::MariaDB;
  RegisterDatabase("VYR", local);
  RegisterDatabase("SqlOut", shared);
  RegisterDatabase("ARCHIVE", local);
  // The old entry must vanish, since the list is emptied before it is filled.
  std::vector<std::string> list{"stale"};
  ListAliasesOfDriver(list, "STANDARD");
  // VYR was registered first but comes last: the order is by name.
  EXPECT_EQ(list, (std::vector<std::string>{"ARCHIVE", "VYR"}));
  // MYSQL and MARIADB name the same engine and give the same list.
  ListAliasesOfDriver(list, "MYSQL");
  EXPECT_EQ(list, (std::vector<std::string>{"SqlOut"}));
  ListAliasesOfDriver(list, "MARIADB");
  EXPECT_EQ(list, (std::vector<std::string>{"SqlOut"}));
  ListAliasesOfDriver(list, "MSSQL");
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace vyr
