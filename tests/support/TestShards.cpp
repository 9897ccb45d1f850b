/*
 * Works out which suites this process should run and hands them to GoogleTest as a filter. The
 * environment reader checks the shard text, lists the registered suites with their sizes, and
 * joins the names it gets back into patterns. The processes exchange nothing, so the split rests
 * only on the suite list and the shard count.
 */
#include "support/TestShards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace vyr::test {

std::vector<std::string> SuitesOfShard(const std::vector<SuiteSize>& suites, int index, int count) {
  if (count <= 1) {
    std::vector<std::string> all;
    for (const SuiteSize& suite : suites) all.push_back(suite.Name);
    return all;
  }
  std::vector<std::size_t> order(suites.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts positions rather than suites; equal sizes keep their list order, so ties do not depend
  // on the sort's internals.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return suites[a].Tests > suites[b].Tests; });
  std::vector<int> load(static_cast<std::size_t>(count), 0);
  std::vector<bool> mine(suites.size(), false);
  // Sizes 5, 3, 3, 1 over two shards give loads 5/0, 5/3, 5/6, 6/6, so shard 0 gets the first and
  // last suites.
  for (std::size_t at : order) {
    const auto lightest = std::min_element(load.begin(), load.end()) - load.begin();
    load[static_cast<std::size_t>(lightest)] += suites[at].Tests;
    mine[at] = lightest == index;
  }
  std::vector<std::string> names;
  for (std::size_t at = 0; at < suites.size(); ++at)
    if (mine[at]) names.push_back(suites[at].Name);
  return names;
}

void SelectShardFromEnvironment() {
  const char* shard = std::getenv("VYR_TEST_SHARD");
  if (!shard || !*shard) return;
  int index = 0;
  int count = 0;
  if (std::sscanf(shard, "%d/%d", &index, &count) != 2 || count < 1 || index < 0 || index >= count) {
    std::fprintf(stderr, "VYR_TEST_SHARD=%s is not <index>/<count>: every suite runs\n", shard);
    return;
  }
  // InitGoogleTest must have run before this, as it moves a command-line filter into the flag.
  if (GTEST_FLAG_GET(filter) != "*") return;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  std::vector<SuiteSize> suites;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
    suites.push_back({suite.name(), suite.total_test_count()});
  }
  std::string filter;
  for (const std::string& name : SuitesOfShard(suites, index, count))
    filter += (filter.empty() ? "" : ":") + name + ".*";
  // A shard without suites runs nothing rather than everything.
  GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);
}

}  // namespace vyr::test
