// A key lookup on a database others write while another workstation deletes
// rows as fast as the engine takes them: two processes on the MariaDB test
// server, or on a database folder registered as the program's alias, one
// deleting, one looking up the rows that stay.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"
#include "support/WorkstationProcesses.h"

namespace vyr::test {
namespace {

constexpr int kRows = 2000;  // every fourth row stays, the others are deleted
constexpr int kRounds = 3;   // lookups of every row that stays, one round after another
constexpr const char* kDatabaseVariable = "VYR_FINDKEY_DATABASE";
constexpr const char* kFolderVariable = "VYR_FINDKEY_FOLDER";

std::string CodeOf(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "C%05d", n);
  return text;
}
std::string NameOf(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "N%05d", n);
  return text;
}

class FindKeyUnderDeletesTest : public ProgramTest {
 protected:
  void TearDown() override {
    CloseAllDatabases();
    UnregisterDatabase("VYR");
    ProgramTest::TearDown();
  }
  // Fills the table on the alias VYR and lets the two workstations at it;
  // the rows left at the end.
  int DeleteWhileLookingUp(const std::pair<std::string, std::string>& whereTheyAre) {
    auto db = FindDatabase("");
    TableDef def;
    def.Name = "Codes";
    def.Field("Code", FieldKind::String, 8, true)
        .Field("Name", FieldKind::String, 20)
        .PrimaryKey("Code")
        .Index("NameKey", "Name", true);
    db->CreateTable(def);
    std::string values;
    for (int n = 0; n < kRows; ++n)
      values += std::string(n ? "," : "") + "('" + CodeOf(n) + "','" + NameOf(n) + "')";
    db->Conn().Execute("INSERT INTO `Codes` (`Code`, `Name`) VALUES " + values);
    const auto runs = RunWorkstations("FindKeyUnderDeletesTest.DISABLED_Workstation", 2, {whereTheyAre}, 1);
    EXPECT_EQ(runs.size(), 2u);
    for (const auto& run : runs) EXPECT_EQ(run.ExitCode, 0) << run.Output;
    Table left("Codes");
    left.Open();
    return left.RecordCount();
  }
};

TEST_F(FindKeyUnderDeletesTest, EveryRowThatStaysIsFoundWhileAnotherWorkstationDeletesTheRest) {
  DatabaseParams server;
  if (!MariaDbTestParams(server)) GTEST_SKIP() << "needs the MariaDB test server";
  ServerDatabase own(server, "findkey");
  RegisterDatabase("VYR", own.Params());
  EXPECT_EQ(DeleteWhileLookingUp({kDatabaseVariable, own.Params().DatabaseName}), kRows / 4);
}

// The program's database folder on an ordinary path, as an alias names it:
// the other workstation's deletes reach its file just as they reach a server.
TEST_F(FindKeyUnderDeletesTest, OnADatabaseFolderEveryRowThatStaysIsFoundToo) {
  DatabaseParams folder;
  folder.Folder = Folder() + "db/";
  std::filesystem::create_directories(ToFsPath(folder.Folder));
  RegisterDatabase("VYR", folder);
  EXPECT_EQ(DeleteWhileLookingUp({kFolderVariable, folder.Folder}), kRows / 4);
}

// Workstation 0 deletes every row but each fourth, one statement a row;
// workstation 1 looks up the rows that stay by the secondary index, through
// a cursor that read the table before the deletes began (on a folder, a
// cursor that names the folder, as the program's cursors name it).
TEST_F(FindKeyUnderDeletesTest, DISABLED_Workstation) {
  DatabaseParams params;
  const char* database = std::getenv(kDatabaseVariable);
  const char* folder = std::getenv(kFolderVariable);
  if (folder != nullptr) {
    params.Folder = folder;
  } else if (database == nullptr || !MariaDbTestParams(params)) {
    GTEST_SKIP() << "started by the parent only";
  } else {
    params.DatabaseName = database;
  }
  RegisterDatabase("VYR", params);
  auto db = FindDatabase("");
  if (WorkstationIndex() == 0) {
    WaitForTheOtherWorkstations();
    for (int n = 0; n < kRows; ++n)
      if (n % 4 != 0) db->Conn().Execute("DELETE FROM `Codes` WHERE `Code` = '" + CodeOf(n) + "'");
    return;
  }
  Table lookup("Codes", folder != nullptr ? std::string(folder) : std::string());
  lookup.SetIndexName("NameKey");
  lookup.Open();
  WaitForTheOtherWorkstations();
  int lookups = 0, misses = 0;
  for (int round = 0; round < kRounds; ++round)
    for (int n = 0; n < kRows; n += 4) {
      ++lookups;
      if (!lookup.FindKey({Variant(NameOf(n))}) || lookup.FieldByName("Code").AsString() != CodeOf(n))
        ++misses;
    }
  EXPECT_EQ(misses, 0) << "of " << lookups << " lookups";
}

}  // namespace
}  // namespace vyr::test
