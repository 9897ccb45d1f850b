/*
 * Checks that hooks can be installed one at a time into shared sets without disturbing their
 * neighbours. The first case installs recording hooks, runs the regular installers after them and
 * then calls the public functions, which must still reach the recorders. The second uses a small
 * set of its own to show how a single default comes back.
 */
#include "common/HookSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/CommonServices.h"
#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "formats/datasave/DataSaveServices.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class HookSetTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    // The installers change sets that outlive the case, so they are reset here, before the base
    // fixture goes down.
    test::ResetDataFileServices();
    ProgramTest::TearDown();
  }
};

// The file manager's registration, the drive mapping's network form and the
// work-table builder come from three places; the start-up installers that
// run afterwards add their own hooks to the same sets and wipe none.
TEST_F(HookSetTest, HooksInstalledFromSeveralPlacesAreAllCalled) {
  // Declared before the hooks, which hold it by reference, so that it is destroyed after them.
  std::vector<std::string> calls;
  test::ScopedHooks hooks;
  hooks.Install(&DataFileHooks::RegisterDBDFile, [&](const std::string& path) {
    calls.push_back("register " + path);
    return true;
  });
  hooks.Install(&FolderForms::MappedDriveToUNC, [&](const std::string& folder) {
    calls.push_back("mapped " + folder);
    return "//server/share/";
  });
  hooks.Install(&DataSaveServices::MakeWorkTables, [&](const std::string& folder, bool, bool) {
    calls.push_back("make " + folder);
    return true;
  });
  InstallCommonServices();
  InstallDataFileServices();

  EXPECT_TRUE(RegisterDBDFile("/data/A.DBD"));
  EXPECT_TRUE(MakeWorkTables("/work/", false, false));
  // With this switch on, splitting a path passes its folder part, "/data/", to the mapping hook
  // and takes the answer as the folder.
  Global.ChangeDriverToUNC = true;
  EXPECT_EQ(SplitRegistryPath("/data/A.DBD").Folder, "//server/share/");
  EXPECT_EQ(calls, (std::vector<std::string>{"register /data/A.DBD", "make /work/", "mapped /data/"}));
  EXPECT_TRUE(InstalledDataFileHooks().WriteDBDFile);
  EXPECT_TRUE(InstalledDataFileHooks().ReadDBDToFolder);
}

struct TwoHooks {
  std::function<int()> First;
  std::function<int()> Second;
};

TEST(HookSetOfTwoTest, AnEmptyHookPutsOnlyItsOwnDefaultBack) {
  HookSet<TwoHooks> set(TwoHooks{[] { return 1; }, [] { return 2; }});
  set.Install(&TwoHooks::First, [] { return 10; });
  set.Install(&TwoHooks::Second, [] { return 20; });
  EXPECT_EQ(set.Installed().First(), 10);
  EXPECT_EQ(set.Installed().Second(), 20);
  // An empty function removes the installed hook: First returns 1 again, while Second keeps 20.
  set.Install(&TwoHooks::First, {});
  EXPECT_EQ(set.Installed().First(), 1);
  EXPECT_EQ(set.Installed().Second(), 20);
}

}  // namespace
}  // namespace vyr
