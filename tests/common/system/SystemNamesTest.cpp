/*
 * Checks when EnsureMainAlias moves the VYR database alias to the folder it is given. Each test
 * registers the alias first, calls the function and reads the folder back from the alias registry.
 */
#include "common/system/SystemNames.h"

#include <filesystem>

#include "common/Global.h"
#include "platform/db/Database.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

class MainAliasTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Mode 2 lets the alias follow the folder; the shared-mode test switches to 1.
    Global.DatabaseMode = 2;
  }
  static std::string AliasFolder() {
    DatabaseParams params;
    // An unregistered alias reads as an empty folder name.
    return FindDatabaseAlias("VYR", params) ? params.Folder : std::string();
  }
  void PointAliasAt(const std::string& folder) {
    DatabaseParams params;
    params.Engine = DatabaseParams::EngineKind::SQLite;
    params.Folder = folder;
    RegisterDatabase("VYR", params);
  }
};

TEST_F(MainAliasTest, FolderInOtherLetterCaseKeepsTheAliasUnlessItIsAnotherFolder) {
  const std::string stored = Folder() + "Data";
  const std::string shouted = Folder() + "DATA";
  fs::create_directories(stored);
  PointAliasAt(stored);

  EnsureMainAlias(shouted);
  EXPECT_EQ(AliasFolder(), stored) << "one folder named in other letter case";

  // Needs a file system that tells letter case apart. Only then is DATA a second folder beside
  // Data, and the alias has to move.
  fs::create_directories(shouted);
  EnsureMainAlias(shouted);
  EXPECT_EQ(AliasFolder(), shouted) << "two folders here: the alias follows the setting";

  EnsureMainAlias(Folder() + "elsewhere");
  EXPECT_EQ(AliasFolder(), Folder() + "elsewhere");
}

TEST_F(MainAliasTest, SharedModeLeavesTheAliasAlone) {
  PointAliasAt(Folder() + "Data");
  Global.DatabaseMode = 1;
  EnsureMainAlias(Folder() + "other");
  EXPECT_EQ(AliasFolder(), Folder() + "Data");
}

}  // namespace
}  // namespace vyr
