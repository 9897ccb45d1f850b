// The test machinery itself: the suites of an executable are split over a
// few processes, and the cases of one process must not see each other's
// program-wide state.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "platform/db/Database.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"
#include "support/TestShards.h"

namespace vyr::test {
namespace {

TEST(TestShardsTest, EverySuiteRunsInExactlyOneShardAndTheShardsAreEven) {
  const std::vector<SuiteSize> suites{{"A", 40}, {"B", 5}, {"C", 30}, {"D", 12}, {"E", 1}, {"F", 20}};
  for (int count : {1, 2, 3, 8}) {
    std::map<std::string, int> seen;
    int heaviest = 0;
    for (int index = 0; index < count; ++index) {
      int tests = 0;
      for (const std::string& name : SuitesOfShard(suites, index, count)) {
        ++seen[name];
        for (const SuiteSize& suite : suites)
          if (suite.Name == name) tests += suite.Tests;
      }
      heaviest = std::max(heaviest, tests);
    }
    EXPECT_EQ(seen.size(), suites.size()) << count << " shards";
    for (const auto& [name, times] : seen) EXPECT_EQ(times, 1) << name << " in " << count << " shards";
    // No shard carries more than an even share plus the largest suite.
    EXPECT_LE(heaviest, 108 / count + 40) << count << " shards";
  }
  EXPECT_EQ(SuitesOfShard(suites, 1, 2), SuitesOfShard(suites, 1, 2)) << "the split is the same every start";
}

// Both cases find the state a fresh program has, then change it: whichever
// runs second in the process shows that the first one's changes are gone.
class ProgramStateIsolationTest : public MainDatabaseTest {
 protected:
  void ExpectFreshStateThenChangeIt() {
    EXPECT_TRUE(Global.WorkDataPath.empty());
    EXPECT_FALSE(Global.DataFileReadOnly);
    EXPECT_TRUE(ui->Messages().empty());
    DatabaseParams params;
    EXPECT_FALSE(FindDatabaseAlias("VYR2", params)) << "an alias of an earlier case";

    Global.WorkDataPath = Folder() + "work/";
    Global.DataFileReadOnly = true;
    params.Folder = Folder();
    RegisterDatabase("VYR2", params);
    ShowMessageBox("x");
  }
};

TEST_F(ProgramStateIsolationTest, FirstCaseLeavesNothingBehind) { ExpectFreshStateThenChangeIt(); }
TEST_F(ProgramStateIsolationTest, SecondCaseStartsFresh) { ExpectFreshStateThenChangeIt(); }

}  // namespace
}  // namespace vyr::test
