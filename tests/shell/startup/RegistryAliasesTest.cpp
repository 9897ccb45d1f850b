/*
 * Checks how database aliases listed in an ini file become registered databases.
 * RegisterRegistryAliases returns how many it registered, and FindDatabaseAlias and
 * DetectDatabaseMode then show what was stored for an alias name.
 */
#include "shell/startup/RegistryAliases.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/db/AliasRegistry.h"
#include "common/db/DatabaseMode.h"
#include "platform/db/Database.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class RegistryAliasesTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    // Aliases outlive a single test, so the names used by either test are removed here; a leftover
    // VYR would upset the one that expects its own local alias.
    for (const char* alias : {"VYR", "Archive", "Old"}) UnregisterDatabase(alias);
    ProgramTest::TearDown();
  }
};

TEST_F(RegistryAliasesTest, KnownDriversAreRegisteredAndAnUnknownOneIsWarnedAbout) {
  WriteFile("aliases.ini",
            "[VYR]\r\nDriver=MARIADB\r\nSocket=/nowhere.sock\r\nDatabase=vyr\r\nUser=clerk\r\n"
            "[Archive]\r\nDriver=STANDARD\r\nPath=" +
                Folder() + "archive\r\n[Old]\r\nDriver=PARADOX\r\n");
  // Three sections but a count of 2: PARADOX is no known driver, so Old is skipped with one
  // message and does not stop the others.
  EXPECT_EQ(RegisterRegistryAliases(AliasRegistryPath()), 2);

  DatabaseParams params;
  ASSERT_TRUE(FindDatabaseAlias("VYR", params));
  EXPECT_EQ(params.Socket, "/nowhere.sock");
  // Registering does not connect: the mode comes from the driver alone.
  EXPECT_EQ(DetectDatabaseMode("VYR"), 1);
  ASSERT_TRUE(FindDatabaseAlias("Archive", params));
  // The path in the file has no closing slash; registering adds it.
  EXPECT_EQ(params.Folder, Folder() + "archive/");
  EXPECT_FALSE(IsDatabaseAlias("Old"));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("[PARADOX]"), std::string::npos);
}

TEST_F(RegistryAliasesTest, WithoutAFileTheLocalMainAliasStays) {
  DatabaseParams local;
  local.Folder = Folder();
  RegisterDatabase("VYR", local);
  EXPECT_EQ(RegisterRegistryAliases(AliasRegistryPath()), 0);
  DatabaseParams params;
  ASSERT_TRUE(FindDatabaseAlias("VYR", params));
  EXPECT_EQ(params.Engine, DatabaseParams::EngineKind::SQLite);
  EXPECT_EQ(params.Folder, Folder());
  // A folder alias on SQLite gives mode 2, where the MARIADB driver gives 1.
  EXPECT_EQ(DetectDatabaseMode("VYR"), 2);
  EXPECT_TRUE(ui->Messages().empty());
}

}  // namespace
}  // namespace vyr
